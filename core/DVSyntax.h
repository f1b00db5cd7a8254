// Reading of expressions and conditions: a small syntax tree read from the parser's tokens,
// and its translation into the nodes of the query model.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "DVSelectParser.h"

namespace dravel {
namespace syntax {

enum class NodeType {
  Name,       // parts of a dotted name
  Star,       // "*", with the parts of its qualifier
  Number,     // integer or decimal constant, a leading minus included
  String,     // string constant in its single-quoted form
  Literal,    // NULL, TRUE, FALSE, CURRENT_DATE ...
  Call,       // function call: Text is the name, Kids the arguments
  Paren,      // one Kid in parentheses
  Unary,      // sign in Text, one Kid
  Arith,      // Kids joined by the signs in Signs
  And,        // Kids joined by AND
  Or,         // Kids joined by OR
  Not,        // NOT before one Kid
  Predicate,  // Kids[0] compared by Op with the values Kids[1..]
  Kept,       // an expression the model does not structure (CASE, CAST, a window function, a
              // parameter ...): Text is its text, token by token as written
  Subquery,   // a nested query in parentheses: Query is its place in the run's Subqueries
};

// Nodes belong to the parse run that made them (see ParseRun::NewNode); a node is used again by
// later runs, its lists keeping their room.
struct Node {
  NodeType Type = NodeType::Name;
  size_t TokenIndex = 0;  // first token, for error positions
  size_t EndIndex = 0;    // the token after a value that stands where a condition belongs
  size_t LastIndex = 0;   // the last token of a condition
  std::vector<std::string> Parts;
  std::string Text;
  std::vector<std::string_view> Signs;  // parts of the run's token texts
  bool Distinct = false;
  const TDVOperator* Op = nullptr;
  int Query = -1;
  std::vector<Node*> Kids;
};

bool IsBoolean(const Node& node);

// The name a quoted-name token stands for: doubled quotes become one.
std::string UnescapeName(std::string_view raw);

}  // namespace syntax
}  // namespace dravel

namespace dravel {
namespace syntax {

// A token of a run; its text is a part of the scanner's text or of a copy the run keeps.
using Token = TDVTokenInfo;

// The name a name token stands for in the dialect: a quoted one as written, doubled quotes
// become one; one without quotes folded as the dialect folds it.
std::string NameOfToken(const Token& token, TDVDialect dialect);
// The name of a token in quotes: in double quotes doubled quotes become one, in backticks
// doubled backticks, in brackets nothing is doubled.
std::string QuotedNameOf(const Token& token);

// A name or string in quotes that holds "*" alone. The model could not tell the column or table
// it names from all columns, and writes both as *: it is refused where a name is read.
inline bool IsQuotedStar(const Token& token) {
  return (token.Kind == dvtkQuotedName || token.Kind == dvtkString) && token.Text == "*";
}

// The tokens of a run, in blocks that never move: a reference to a token stays valid while
// more tokens are read.
class TokenList {
 public:
  size_t size() const { return size_; }
  const Token& operator[](size_t index) const { return blocks_[index / kBlock][index % kBlock]; }
  const Token& back() const { return (*this)[size_ - 1]; }
  // The free places of the last block (a new one when it is full), to be taken with Took.
  Token* Room(size_t& room) {
    if (size_ == blocks_.size() * kBlock) blocks_.emplace_back(new Token[kBlock]);
    room = kBlock - size_ % kBlock;
    return &blocks_[size_ / kBlock][size_ % kBlock];
  }
  void Took(size_t count) { size_ += count; }
  Token& At(size_t index) { return blocks_[index / kBlock][index % kBlock]; }
  // Forgets the tokens from `count` on (read ahead past where a nested query starts or ends).
  void Truncate(size_t count) {
    if (count < size_) size_ = count;
  }
  Token& Append() {
    if (size_ == blocks_.size() * kBlock) blocks_.emplace_back(new Token[kBlock]);
    Token& token = blocks_[size_ / kBlock][size_ % kBlock];
    ++size_;
    return token;
  }
  // Forgets the tokens; the blocks stay for the next run, unless there are many more than the
  // last run needed.
  void Clear() {
    constexpr size_t kKeptBlocks = 64;
    const size_t used = (size_ + kBlock - 1) / kBlock;
    if (blocks_.size() > kKeptBlocks && used * 4 < blocks_.size())
      blocks_.resize(std::max(kKeptBlocks, used * 2));
    size_ = 0;
  }

 private:
  static constexpr size_t kBlock = 64;
  std::vector<std::unique_ptr<Token[]>> blocks_;
  size_t size_ = 0;
};

// One parse: the tokens read so far (read on demand, so that an unterminated string after
// an error is never reached), the read position and what the clauses left for the checks
// that follow them. The parser keeps its run between statements so that the room of its lists
// and its nodes serves the next statement too; Start begins a new statement.
struct ParseRun {
  explicit ParseRun(TDVSQLScanner& scanner);
  // Forgets the previous statement and takes the token the scanner stands on.
  void Start();
  // A node for this run, valid until the next Start.
  Node* NewNode(NodeType type, size_t tokenIndex);
  const Token& At(size_t index) { return index < Tokens.size() ? Tokens[index] : ReadUpTo(index); }

  // Nested queries. The query whose run this is; a run without one reads no nested query.
  TDVSelectParser* Parser = nullptr;
  // The run of a nested query ends at the ")" that closes the "(" before it, which is read as
  // the end of the text.
  bool EndsAtClose = false;
  // The run of a part of a set operation ends at the next operator, ORDER BY or LIMIT outside
  // parentheses too.
  bool EndsAtPart = false;
  int OpenParens = 0;       // of such a run, the parentheses open
  size_t SettledUpTo = 0;   // the tokens looked at for nested queries and for that end
  // The nesting of the conditions being read (parentheses, NOT, calls), from BaseDepth on: the
  // depth a nested query starts at.
  int BaseDepth = 0;
  int Depth = 0;
  // Each nested query read as a token of this run: its query (until the model takes it), the
  // token, where its first word stands for errors, and the span of the text between its
  // parentheses (its comments are its own).
  struct SubqueryRead {
    std::unique_ptr<TDVSelectParser> Query;
    size_t TokenIndex = 0;
    std::string FirstWord;
    int LineNo = 1;
    int LinePos = 1;  // where the first word starts
    size_t TextStart = 0;
    size_t TextEnd = 0;
  };
  std::vector<SubqueryRead> Subqueries;
  // Of this run: the span of text whose comments it places (its own parentheses', for a
  // nested query).
  size_t CommentsFrom = 0;
  size_t CommentsTo = static_cast<size_t>(-1);
  // The error of a nested query, raised again by this run when it is the first one.
  struct NestedErrorRead {
    bool Raised = false;
    size_t TokenIndex = 0;
    TDVErrorCode Code = dvecInvalidToken;
    std::string Token;
    int LineNo = 1;
    int LinePos = 1;
  };
  NestedErrorRead NestedError;
  std::vector<TDVSQLScanner::TDVCommentSpan> OwnCommentSpans;  // kept for their room
  // The nested query of a token, or none.
  SubqueryRead* SubqueryAt(size_t index);
  const Token& Current() { return At(Pos); }
  // An unquoted word, any letter case.
  bool IsWord(size_t index, std::string_view word) {
    const Token& token = At(index);
    const bool unquoted = token.Kind == dvtkIdentifier || token.Kind == dvtkKeyword ||
                          token.Kind == dvtkFunction || token.Kind == dvtkNone;
    return unquoted && token.Text.size() == word.size() && SameText(token.Text, word);
  }
  bool IsKeyword(size_t index, std::string_view word) {
    const Token& token = At(index);
    return token.Kind == dvtkKeyword && token.Text.size() == word.size() &&
           SameText(token.Text, word);
  }
  // A one-character token other than a string or a quoted name.
  bool IsSymbol(size_t index, char symbol) {
    const Token& token = At(index);
    return token.Text.size() == 1 && token.Text[0] == symbol && token.Kind != dvtkString &&
           token.Kind != dvtkQuotedName;
  }
  // The comparison sign that starts at `index`, as the model writes it ("!=" is "<>", "==" is
  // "="), into `op`; gives the number of its tokens, 0 when no comparison starts there.
  int ComparisonAt(size_t index, std::string_view& op) {
    const Token& token = At(index);
    if (token.Kind == dvtkComparison) {
      static constexpr std::string_view kSigns[] = {"=", "<>", "<", ">", "<=", ">="};
      for (std::string_view sign : kSigns) {
        if (token.Text == sign) {
          op = sign;
          return 1;
        }
      }
      if (token.Text == "==") {
        op = "=";
        return 1;
      }
      return 0;
    }
    // The scanner reads "!" and "=" apart.
    if (IsSymbol(index, '!') && At(index + 1).Text == "=" && At(index + 1).SpaceCount == 0 &&
        At(index + 1).Kind == dvtkComparison) {
      op = "<>";
      return 2;
    }
    return 0;
  }
  // The token after a name of two parts (alias.field) that starts at `index`, or 0.
  size_t TwoPartNameEnd(size_t index) {
    // After a point any word is a name.
    auto isPart = [this](size_t i, bool first) {
      const Token& token = At(i);
      return (token.Kind == dvtkIdentifier && (!first || !token.Reserved())) ||
             token.Kind == dvtkFunction || (token.Kind == dvtkQuotedName && token.Text != "*");
    };
    if (!isPart(index, true) || !IsSymbol(index + 1, '.') || !isPart(index + 2, false)) return 0;
    return IsSymbol(index + 3, '.') ? 0 : index + 3;
  }
  // Calls visit(i) for each token i directly inside the parentheses opened at `open` (not for
  // those of parentheses inside), until it answers false; true when the parentheses close.
  template <typename Visit>
  bool VisitGroup(size_t open, Visit visit) {
    int depth = 0;
    for (size_t i = open;; ++i) {
      if (At(i).Kind == dvtkEnd) return false;
      if (IsSymbol(i, '(')) {
        ++depth;
      } else if (IsSymbol(i, ')')) {
        if (--depth == 0) return true;
      } else if (depth == 1 && !visit(i)) {
        return false;
      }
    }
  }
  // The character of such a token, or none ('\0').
  char SymbolAt(size_t index) {
    const Token& token = At(index);
    return token.Text.size() == 1 && token.Kind != dvtkString && token.Kind != dvtkQuotedName
               ? token.Text[0]
               : '\0';
  }

  TDVSQLScanner& Scanner;
  TokenList Tokens;
  // Texts of tokens that are not a part of the scanner's text, as a scanner that rewrites its
  // tokens might give; a deque, so that they never move.
  std::deque<std::string> OwnedTexts;
  bool Ended = false;
  // The place of the first token that ends the statement (the end of the text or a ";"), none
  // while none was read.
  size_t FirstEnd = static_cast<size_t>(-1);
  size_t Pos = 0;

  bool Failed = false;
  size_t ErrorToken = 0;
  TDVErrorCode ErrorCode = dvecInvalidToken;
  void Fail(size_t tokenIndex, TDVErrorCode code = dvecInvalidToken) {
    if (Failed) return;
    Failed = true;
    ErrorToken = tokenIndex;
    ErrorCode = code;
  }

  // Takes the token the scanner has just read.
  void Add(const std::string& text);
  void AddView(std::string_view text);
  // The rest of a token just read, as the scanner stands after it.
  void TakeScannerState(Token& token);
  // Reads tokens until the one at `index`, or the end.
  const Token& ReadUpTo(size_t index);
  // Looks at the tokens read since the last call: a "(" before SELECT starts a nested query,
  // read at once into one token; a ")" that closes no "(" ends the run of a nested query.
  void Settle();
  // Reads the query whose first word is at `first`, after a "(" or, for a part of a set
  // operation, after its operator, into one token.
  void ReadSubquery(size_t first, bool part = false);
  // Leaves the scanner standing just after the token at `index` (read already), where a reader
  // of one token at a time would have stopped.
  void StandAfter(size_t index) {
    if (direct_ && index < Tokens.size()) Scanner.StandAfter(Tokens[index]);
  }

  struct JoinRead {
    TDVJoinDef* Join;
    size_t TokenIndex;
  };
  // A further condition of a JOIN, after AND: its join, and the JOIN's place in Joins.
  struct ConditionRead {
    TDVJoinDef* Join;
    size_t JoinIndex;
  };
  struct FromItem {
    std::vector<TDVTableDef*> Tables;
    std::vector<JoinRead> Joins;
    std::vector<ConditionRead> Conditions;
    // An inner join without a condition of its own, or a condition between two tables joined
    // before: rows that only an item of inner joins keeps wherever its conditions stand.
    bool Loose = false;
  };
  // The items of the FROM list; cleared items keep the room of their lists for the next run.
  class FromItemList {
   public:
    void clear() {
      for (size_t i = 0; i < size_; ++i) {
        items_[i].Tables.clear();
        items_[i].Joins.clear();
        items_[i].Conditions.clear();
        items_[i].Loose = false;
      }
      // Many more items than the last statement needed are let go.
      constexpr size_t kKept = 4096;
      if (items_.size() > kKept && size_ * 4 < items_.size())
        items_.resize(std::max(kKept, size_ * 2));
      size_ = 0;
    }
    FromItem& emplace_back() {
      if (size_ == items_.size()) items_.emplace_back();
      return items_[size_++];
    }
    FromItem& back() { return items_[size_ - 1]; }
    size_t size() const { return size_; }
    const FromItem* begin() const { return items_.data(); }
    const FromItem* end() const { return items_.data() + size_; }

   private:
    std::vector<FromItem> items_;  // those from size_ on are empty
    size_t size_ = 0;
  };
  FromItemList FromItems;
  // Where the tables of the FROM list stand, by their aliases (which are unique): the index into
  // FromItems and the place in TableOrder.
  struct TablePlace {
    size_t Item = 0;
    size_t Order = 0;
  };
  TDVNameMap<TablePlace> ItemOfAlias;
  // Whether the ON being read gave its JOIN a join of its own yet, and where its first
  // condition kept as written starts (0 for none).
  bool OnHasOwnJoin = false;
  size_t KeptOnToken = 0;
  TDVTableDef* Waiting = nullptr;  // the table of columns that name no table

  // An item of the model with the first and the last token it was read from: the comments
  // among and around those tokens go to it. Items may nest (a table and the joins of its ON).
  struct ItemRange {
    size_t First = 0;
    size_t Last = 0;
    TDVCollectionItem* Item = nullptr;  // a column, a table, a join or a condition
    TDVStringList* List = nullptr;      // or an item of GROUP BY or ORDER BY, by its index
    int Index = 0;
    TDVComments* Place = nullptr;  // or comments of a place of their own (the LIMIT clause)
    TDVComments& Comments() const {
      return Item ? Item->Comments() : List ? List->CommentsAt(Index) : *Place;
    }
  };
  std::vector<ItemRange> Ranges;
  // The lists the comments are placed by (TDVSelectParser::PlaceComments), kept for their room:
  // they are as long as the statement, and a statement of many comments is read again and again.
  struct CommentRoom {
    // By comment: the first token after it, where that token starts, and whether a line ends
    // before the comment (since the token or comment before it) and after it.
    std::vector<size_t> NextOf, NextStart;
    std::vector<char> BreakBefore, BreakAfter;
    // The items by their first token, the longer first, and the items open at a token.
    std::vector<int> Order, Open;
    // By token that starts an item, the outermost item starting there; by token that ends one,
    // the innermost item ending there; in the order of the tokens.
    struct Place {
      size_t Token;
      int Range;
    };
    std::vector<Place> Starts, Ends;
    std::vector<int> ByEnd;
  };
  CommentRoom CommentPlaces;
  void AddRange(size_t first, size_t last, TDVCollectionItem* item) {
    Ranges.push_back({first, last, item, nullptr, 0, nullptr});
  }
  // Columns of the select list that get a made-up output name, and the names they must not take.
  std::vector<TDVFieldDef*> Unnamed;
  TDVNameMap<bool> TakenNames;
  bool StarSelect = false;
  TDVNameMap<bool> GroupByTexts;  // upper case, to drop repeats
  TDVNameMap<bool> OrderByTexts;

  // An item of GROUP BY or ORDER BY as read: a position, the parts of a name, or an
  // expression kept as text.
  struct GroupByRead {
    std::vector<std::string> Parts;
    bool IsNumber = false;
    bool Kept = false;
    size_t TokenIndex = 0;
    int ListIndex = -1;  // its place in the GROUP BY list, -1 for a repeat left out
    std::string Key;     // GroupKey of the column it names, when it names one of the derived list
  };
  GroupByRead ListItem;  // the item of GROUP BY or ORDER BY being read
  bool HasGroupBy = false;
  size_t GroupToken = 0;
  std::vector<GroupByRead> GroupBy;
  size_t WhereToken = 0;
  size_t HavingToken = 0;
  size_t CriteriaTokens = 0;  // the tokens of the WHERE and HAVING conditions

  // Lists for the reading of dotted names, kept for their room.
  std::vector<std::string> NameParts;
  std::vector<std::string> OtherNameParts;
  // The tables of the FROM list in their order, as FromItems holds them.
  std::vector<TDVTableDef*> TableOrder;
  std::vector<size_t> TableTokens;  // the first token of each of them
  std::vector<TDVFieldDef*> Columns;
  std::vector<const TDVFieldDef*> ImpliedGroupKeys;
  // The node a select-list column is built in before the column takes it over.
  TDVFunctionDef ColumnNode;
  // The check of GROUP BY: the keys compared.
  std::string GroupByKey;
  TDVNameMap<bool> DerivedGroupByKeys;
  TDVNameMap<bool> ReadGroupByKeys;

  // The operators of the parser with the blank-separated words of their captions, in their
  // order; made again when the operators changed since the last run.
  struct OperatorWords {
    const TDVOperator* Op = nullptr;
    std::string Caption;                           // a copy, to see whether it changed
    std::vector<std::pair<size_t, size_t>> Words;  // start and length in Caption
    std::string_view Word(size_t i) const {
      return std::string_view(Caption).substr(Words[i].first, Words[i].second);
    }
  };
  // The parser's operators, then the statement operators the dialect reads.
  const std::vector<OperatorWords>& OperatorTable(const TDVOperators& operators, TDVDialect dialect);
  // The places in the table of the operators whose first word starts with `c` in either letter
  // case, in the order of the table: most tokens start none, and the others are compared with
  // a few operators only.
  const std::vector<unsigned>& OperatorsStartingWith(char c) const {
    return Outer ? Outer->OperatorsStartingWith(c) : operatorsByFirst_[static_cast<unsigned char>(c)];
  }
  // The run of the query around a nested one, whose table of operators the nested one reads
  // with (the statement has one set of operators); none for the statement's own.
  ParseRun* Outer = nullptr;

 private:
  std::string scratch_;  // the scanner's copy of the token being read
  // The scanner is a plain TDVSQLScanner, whose tokens are read as parts of its text.
  bool direct_ = false;
  std::vector<std::unique_ptr<Node>> nodes_;
  size_t nodesUsed_ = 0;
  std::vector<OperatorWords> operatorTable_;
  size_t hostOperators_ = static_cast<size_t>(-1);  // the parser's operators at its start
  TDVDialect operatorDialect_ = dvdStandard;
  bool operatorTableChecked_ = false;  // in this run
  std::vector<unsigned> operatorsByFirst_[256];
};

// Reads expressions and conditions from the tokens of a run.
class Reader {
 public:
  Reader(TDVSelectParser& parser, ParseRun& run);
  // A value: arithmetic over names, constants and calls; null after an error.
  Node* ReadValue();
  // A condition with AND, OR, NOT and parentheses; null after an error.
  Node* ReadCondition();
  // One condition of a list joined by AND: a comparison, NOT before one, or one in parentheses.
  Node* ReadConjunct();
  // The tokens from `start` up to `end` as text, one blank where the text had blanks.
  std::string TokenText(size_t start, size_t end);

 private:
  TDVDialect Dialect() const { return parser_.Scanner()->Dialect; }
  Node* RequireConditions(Node* node);
  // The node, or null after failing at its end when it is no condition.
  Node* RequireBoolean(Node* node);
  Node* ReadOr();
  Node* ReadAnd();
  Node* ReadNot();
  Node* ReadPredicate();
  // [NOT] EXISTS (subquery): true when EXISTS and its subquery stand at `index`; the condition
  // at the read position.
  bool ExistsAt(size_t index);
  Node* ReadExists();
  // ANY, SOME or ALL before "(" at `index`.
  bool QuantifierAt(size_t index);
  // The operands of the binary operators of one level of precedence and those after it.
  Node* ReadBinary(int level, Node* deepest = nullptr);
  // ReadBinary(0), with a short way for a value of one operand.
  Node* ReadValueOperand();
  Node* ReadUnary();
  // An operand with PostgreSQL's casts after it.
  Node* ReadPrimary();
  Node* ReadOperand();
  // The type of a cast, at the read position.
  bool ReadTypeName();
  Node* ReadCall(Node* name);
  // The number of tokens of `sign` at `index`: one symbol, or several written without blanks
  // ("||"); 0 when it does not stand there.
  int SignAt(size_t index, std::string_view sign);
  // Kept expressions: the tokens from `start` up to the read position as text.
  Node* Kept(size_t start);
  // Reads up to and with the ")" that closes the "(" at the read position; with caseEnd, also
  // the END that closes a CASE there.
  bool SkipBalanced(bool caseEnd);
  // True when the call of `name` whose "(" stands at `open` joins its arguments by words
  // (FROM, FOR ...).
  bool HasWordArguments(std::string_view name, size_t open);
  // A parameter (?, ?1, :name, @name, $name) at the read position, or none.
  Node* ReadParameter();
  bool ReadOperatorValues(Node& predicate);
  // The blank-separated words of an operator's text, one token each.
  bool ExpectWords(std::string_view words);
  int MatchOperator(size_t index, const TDVOperator*& op);
  // ISNULL, NOTNULL or NOT NULL at `index`: the number of their tokens, with `op` the parser's
  // IS NULL or IS NOT NULL; 0 when none stands there or the parser has no such operator.
  int PostfixNullTest(size_t index, const TDVOperator*& op);
  // True for the caption of a pattern match that takes an ESCAPE character ([NOT] [I]LIKE).
  static bool IsLikeCaption(std::string_view caption);
  bool Enter(size_t tokenIndex);
  void Leave() { --depth_; }

  TDVSelectParser& parser_;
  ParseRun& run_;
  // The run's: a nested query read at a depth starts at that depth.
  int& depth_;
};

// Translates syntax trees into model nodes.
class Builder {
 public:
  explicit Builder(TDVSelectParser& parser);
  // The text of an expression as it is written back when the model cannot hold its parts.
  std::string Render(const Node& node) const;
  // A name from the text as the model keeps it.
  std::string ModelName(std::string_view name) const;
  // Fills a select-list column; Qualifier is the alias of its table, empty when none is named.
  struct ColumnInfo {
    std::string Qualifier;
    bool Unqualified = false;  // holds a field name without a table
  };
  // The column is built as a plain node: its text, kind and arguments are what a column takes
  // over (TDVFunctionDef::TakeNode), without the output names of a column on the way.
  ColumnInfo BuildColumn(const Node& node, TDVFunctionDef& column) const;
  // Fills a node under a condition: fields keep their qualified quoted text.
  void BuildConditionNode(const Node& node, TDVFunctionDef& target) const;
  // Fills a condition group from a condition tree.
  void BuildGroup(const Node& node, TDVCriterions& group) const;
  // Where the conditions built are noted with their tokens, for their comments; none for
  // nowhere.
  void NoteRanges(std::vector<ParseRun::ItemRange>* ranges) { ranges_ = ranges; }

 private:
  void RenderTo(const Node& node, std::string& out) const;
  void AppendPath(const std::vector<std::string>& parts, std::string& out) const;
  void CollectNames(const Node& node, ColumnInfo& info, bool& mixed) const;
  // The names that the column's table will qualify: fields and the fields of its calls.
  void CollectQualified(const Node& node, ColumnInfo& info, bool& mixed) const;
  bool IsSimpleCall(const Node& node) const;
  void BuildCallArgs(const Node& call, TDVFunctionDef& target) const;
  void BuildCondition(const Node& node, TDVCriterion& condition) const;
  void BuildGroupFrom(const Node& node, TDVCriterions& group) const;

  // The query of a nested query's node, taken over from the run (once); none when taken.
  std::unique_ptr<TDVSelectParser> TakeQuery(const Node& node) const;

  TDVSelectParser& parser_;
  const TDVSQLScanner& scanner_;
  std::vector<ParseRun::ItemRange>* ranges_ = nullptr;
  ParseRun* run_ = nullptr;  // the run whose nested queries the model takes
};

}  // namespace syntax
}  // namespace dravel
