#include "DVSyntax.h"

#include <iterator>
#include <typeinfo>

namespace dravel {
namespace syntax {

bool IsBoolean(const Node& node) {
  switch (node.Type) {
    case NodeType::And:
    case NodeType::Or:
    case NodeType::Not:
    case NodeType::Predicate:
      return true;
    case NodeType::Paren:
      return IsBoolean(*node.Kids[0]);
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------------------------
// ParseRun

ParseRun::ParseRun(TDVSQLScanner& scanner)
    : Scanner(scanner), direct_(typeid(scanner) == typeid(TDVSQLScanner)) {}

void ParseRun::Start() {
  Tokens.Clear();
  OwnedTexts.clear();
  Ended = false;
  FirstEnd = static_cast<size_t>(-1);
  Pos = 0;
  Failed = false;
  ErrorToken = 0;
  ErrorCode = dvecInvalidToken;
  FromItems.clear();
  Ranges.clear();
  TableOrder.clear();
  TableTokens.clear();
  ItemOfAlias.Clear();
  Waiting = nullptr;
  Unnamed.clear();
  StarSelect = false;
  GroupByTexts.Clear();
  OrderByTexts.Clear();
  HasGroupBy = false;
  GroupToken = 0;
  GroupBy.clear();
  WhereToken = 0;
  HavingToken = 0;
  CriteriaTokens = 0;
  SettledUpTo = 0;
  OpenParens = 0;
  Depth = BaseDepth;
  Subqueries.clear();
  NestedError = NestedErrorRead();
  operatorTableChecked_ = false;
  // Many more nodes than the last statement needed are let go, so that a very long statement
  // does not hold its room for ever; statements of one size keep theirs.
  constexpr size_t kKeptNodes = 4096;
  if (nodes_.size() > kKeptNodes && nodesUsed_ * 4 < nodes_.size())
    nodes_.resize(std::max(kKeptNodes, nodesUsed_ * 2));
  nodesUsed_ = 0;
  // The scanner already stands on the first token.
  Add(Scanner.Token);
}

Node* ParseRun::NewNode(NodeType type, size_t tokenIndex) {
  if (nodesUsed_ == nodes_.size()) nodes_.push_back(std::make_unique<Node>());
  Node* node = nodes_[nodesUsed_++].get();
  node->Type = type;
  node->TokenIndex = tokenIndex;
  node->EndIndex = 0;
  node->LastIndex = 0;
  node->Parts.clear();
  node->Text.clear();
  node->Signs.clear();
  node->Distinct = false;
  node->Op = nullptr;
  node->Query = -1;
  node->Kids.clear();
  return node;
}

void ParseRun::AddView(std::string_view text) {
  Token& token = Tokens.Append();
  token.Text = text;
  TakeScannerState(token);
}

void ParseRun::Add(const std::string& text) {
  Token& token = Tokens.Append();
  // A token ends just before the read position; the run points into the scanner's text
  // instead of copying every token.
  const std::string& source = Scanner.Text;
  const size_t end = static_cast<size_t>(Scanner.Position - 1);
  if (end <= source.size() && text.size() <= end &&
      source.compare(end - text.size(), text.size(), text) == 0)
    token.Text = std::string_view(source).substr(end - text.size(), text.size());
  else
    token.Text = OwnedTexts.emplace_back(text);
  TakeScannerState(token);
}

void ParseRun::TakeScannerState(Token& token) {
  token.Kind = Scanner.TokenKind;
  token.Marks = WordMarks(token.Text, token.Kind) | Scanner.QuoteMarks();
  token.LineNo = Scanner.LineNo;
  token.LinePos = Scanner.LinePos;
  token.SpaceCount = Scanner.SpaceCount;
  Ended = Scanner.TokenKind == dvtkEnd;
  if (Ended && FirstEnd == static_cast<size_t>(-1)) FirstEnd = Tokens.size() - 1;
}

const Token& ParseRun::ReadUpTo(size_t index) {
  while (index >= Tokens.size() && !Ended) {
    if (direct_) {
      // A block's worth at once where the plain way can read them; the rest one by one.
      size_t room = 0;
      Token* free = Tokens.Room(room);
      const size_t count = Scanner.ReadPlainTokens(free, room);
      if (count == 0) {
        AddView(Scanner.ReadNextPlainToken());
      } else {
        Tokens.Took(count);
        Ended = free[count - 1].Kind == dvtkEnd;
        // The plain way stops after the first token that ends the statement.
        if (Ended && FirstEnd == static_cast<size_t>(-1)) FirstEnd = Tokens.size() - 1;
      }
    } else {
      Scanner.NextToken(scratch_);
      Add(scratch_);
    }
    if (Parser) Settle();
  }
  return index < Tokens.size() ? Tokens[index] : Tokens.back();
}

// ---------------------------------------------------------------------------------------------
// Reader

namespace {

// The next blank-separated word of an operator's text from `pos` on; empty after the last.
std::string_view NextWord(std::string_view text, size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const size_t start = pos;
  while (pos < text.size() && text[pos] != ' ') ++pos;
  return text.substr(start, pos - start);
}

// The single-quoted form of a string token, inner quotes doubled.
std::string StringForm(std::string_view raw) {
  std::string r = "'";
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\'') {
      r += "''";
      if (i + 1 < raw.size() && raw[i + 1] == '\'') ++i;
    } else {
      r += raw[i];
    }
  }
  r += '\'';
  return r;
}

}  // namespace

std::string UnescapeName(std::string_view raw) {
  std::string r;
  for (size_t i = 0; i < raw.size(); ++i) {
    r += raw[i];
    if (raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"') ++i;
  }
  return r;
}

std::string QuotedNameOf(const Token& token) {
  if (token.Marks & Token::kBracket) return std::string(token.Text);
  if (!(token.Marks & Token::kBacktick)) return UnescapeName(token.Text);
  std::string r;
  for (size_t i = 0; i < token.Text.size(); ++i) {
    r += token.Text[i];
    if (token.Text[i] == '`' && i + 1 < token.Text.size() && token.Text[i + 1] == '`') ++i;
  }
  return r;
}

std::string NameOfToken(const Token& token, TDVDialect dialect) {
  return token.Kind == dvtkQuotedName ? QuotedNameOf(token) : FoldName(dialect, token.Text);
}

Reader::Reader(TDVSelectParser& parser, ParseRun& run)
    : parser_(parser), run_(run), depth_(run.Depth) {}

bool Reader::Enter(size_t tokenIndex) {
  if (++depth_ > kMaxNesting) {
    run_.Fail(tokenIndex, dvecNestingTooDeep);
    return false;
  }
  return true;
}

Node* Reader::ReadValue() {
  Node* node = ReadValueOperand();
  if (node && IsBoolean(*node)) {
    run_.Fail(node->TokenIndex);
    return nullptr;
  }
  return node;
}

Node* Reader::ReadCondition() {
  return RequireBoolean(ReadOr());
}

Node* Reader::ReadConjunct() {
  return RequireBoolean(ReadNot());
}

Node* Reader::RequireBoolean(Node* node) {
  if (node && !IsBoolean(*node)) {
    run_.Fail(node->EndIndex);
    return nullptr;
  }
  return node;
}

Node* Reader::RequireConditions(Node* node) {
  for (const auto& kid : node->Kids) {
    if (!IsBoolean(*kid)) {
      run_.Fail(kid->EndIndex);
      return nullptr;
    }
  }
  return node;
}

Node* Reader::ReadOr() {
  const size_t start = run_.Pos;
  Node* first = ReadAnd();
  if (!first || !run_.IsWord(run_.Pos, "OR")) return first;
  auto node = run_.NewNode(NodeType::Or, start);
  node->Kids.push_back(std::move(first));
  while (run_.IsWord(run_.Pos, "OR")) {
    ++run_.Pos;
    Node* next = ReadAnd();
    if (!next) return nullptr;
    node->Kids.push_back(std::move(next));
  }
  node->LastIndex = run_.Pos - 1;
  return RequireConditions(std::move(node));
}

Node* Reader::ReadAnd() {
  const size_t start = run_.Pos;
  Node* first = ReadNot();
  if (!first || !run_.IsWord(run_.Pos, "AND")) return first;
  auto node = run_.NewNode(NodeType::And, start);
  node->Kids.push_back(std::move(first));
  while (run_.IsWord(run_.Pos, "AND")) {
    ++run_.Pos;
    Node* next = ReadNot();
    if (!next) return nullptr;
    node->Kids.push_back(std::move(next));
  }
  node->LastIndex = run_.Pos - 1;
  return RequireConditions(std::move(node));
}

Node* Reader::ReadNot() {
  // A run of NOTs is read in a loop; each one counts towards the nesting limit.
  std::vector<size_t> nots;
  const int depth = depth_;
  while (run_.IsWord(run_.Pos, "NOT")) {
    // NOT EXISTS is a condition of its own.
    if (ExistsAt(run_.Pos + 1)) break;
    if (!Enter(run_.Pos)) return nullptr;
    nots.push_back(run_.Pos++);
  }
  Node* node = ReadPredicate();
  depth_ = depth;
  if (!node) return nullptr;
  node->LastIndex = run_.Pos - 1;
  for (size_t i = nots.size(); i > 0; --i) {
    if (!IsBoolean(*node)) {
      run_.Fail(node->EndIndex);
      return nullptr;
    }
    auto negation = run_.NewNode(NodeType::Not, nots[i - 1]);
    negation->LastIndex = run_.Pos - 1;
    negation->Kids.push_back(std::move(node));
    node = std::move(negation);
  }
  return node;
}

namespace {

// The syntax a statement operator belongs to; none (0) for one of every dialect.
unsigned SyntaxOfOperator(std::string_view caption) {
  if (caption.size() >= 4 && SameText(caption.substr(caption.size() - 4), "GLOB")) return dvsyGlob;
  if (caption.size() >= 6 && SameText(caption.substr(caption.size() - 6), "REGEXP"))
    return dvsyRegexp;
  if (caption.size() >= 5 && SameText(caption.substr(caption.size() - 5), "MATCH")) return dvsyMatch;
  if (caption.size() >= 5 && SameText(caption.substr(caption.size() - 5), "ILIKE")) return dvsyILike;
  if (IsQuantifiedCaption(caption)) return dvsyQuantified;
  return 0;
}

}  // namespace

const std::vector<ParseRun::OperatorWords>& ParseRun::OperatorTable(const TDVOperators& operators,
                                                                     TDVDialect dialect) {
  if (Outer) return Outer->OperatorTable(operators, dialect);
  if (operatorTableChecked_) return operatorTable_;
  operatorTableChecked_ = true;
  bool same = hostOperators_ == static_cast<size_t>(operators.Count()) &&
              operatorDialect_ == dialect;
  // Asked once per statement: the short captions are compared here, without a call per caption.
  auto sameText = [](const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
      if (a[k] != b[k]) return false;
    return true;
  };
  for (int i = 0; same && i < operators.Count(); ++i)
    same = operatorTable_[i].Op == operators.Items(i) &&
           sameText(operatorTable_[i].Caption, operators.Items(i)->Caption);
  if (same) return operatorTable_;
  operatorTable_.clear();
  for (std::vector<unsigned>& places : operatorsByFirst_) places.clear();
  hostOperators_ = static_cast<size_t>(operators.Count());
  operatorDialect_ = dialect;
  auto add = [this](const TDVOperator* op) {
    OperatorWords& entry = operatorTable_.emplace_back();
    entry.Op = op;
    entry.Caption = entry.Op->Caption;
    size_t pos = 0;
    for (std::string_view word = NextWord(entry.Caption, pos); !word.empty();
         word = NextWord(entry.Caption, pos))
      entry.Words.emplace_back(static_cast<size_t>(word.data() - entry.Caption.data()),
                               word.size());
    if (entry.Words.empty()) return;
    // Both letter cases, as SameText compares the words.
    const char c = entry.Word(0)[0];
    const char upper = c & ~32;
    const unsigned place = static_cast<unsigned>(operatorTable_.size() - 1);
    if (upper >= 'A' && upper <= 'Z') {
      operatorsByFirst_[static_cast<unsigned char>(upper)].push_back(place);
      operatorsByFirst_[static_cast<unsigned char>(upper | 32)].push_back(place);
    } else {
      operatorsByFirst_[static_cast<unsigned char>(c)].push_back(place);
    }
  };
  for (int i = 0; i < operators.Count(); ++i) add(operators.Items(i));
  // The statement operators of the dialect follow the designer's own, which win a tie.
  const TDVOperators& more = StatementOperators();
  for (int i = 0; i < more.Count(); ++i) {
    const TDVOperator* op = more.Items(i);
    // EXISTS stands before its subquery, not between two values.
    if (IsExistsCaption(op->Caption)) continue;
    const unsigned syntax = SyntaxOfOperator(op->Caption);
    if ((syntax == 0 || ReadsSyntax(dialect, static_cast<TDVDialectSyntax>(syntax))) &&
        !operators.FindByCaption(op->Caption))
      add(op);
  }
  return operatorTable_;
}

int Reader::MatchOperator(size_t index, const TDVOperator*& op) {
  int best = 0;
  op = nullptr;
  auto matches = [](const Token& token, std::string_view word) {
    return token.Kind != dvtkString && token.Kind != dvtkQuotedName && token.Kind != dvtkEnd &&
           SameText(token.Text, word);
  };
  // The first word is compared with the token in hand; only then are the tokens after it read.
  const Token& first = run_.At(index);
  const std::vector<ParseRun::OperatorWords>& table =
      run_.OperatorTable(parser_.Operators(), Dialect());
  if (first.Text.empty()) return 0;
  for (const unsigned place : run_.OperatorsStartingWith(first.Text[0])) {
    const ParseRun::OperatorWords& entry = table[place];
    const int count = static_cast<int>(entry.Words.size());
    if (count <= best || !matches(first, entry.Word(0))) continue;
    bool match = true;
    for (int w = 1; match && w < count; ++w) match = matches(run_.At(index + w), entry.Word(w));
    if (match) {
      best = count;
      op = entry.Op;
    }
  }
  return best;
}

bool Reader::ExpectWords(std::string_view words) {
  size_t pos = 0;
  for (std::string_view word = NextWord(words, pos); !word.empty(); word = NextWord(words, pos)) {
    const Token& token = run_.Current();
    if (token.Kind == dvtkString || token.Kind == dvtkQuotedName || !SameText(token.Text, word)) {
      run_.Fail(run_.Pos);
      return false;
    }
    ++run_.Pos;
  }
  return true;
}

bool Reader::ExistsAt(size_t index) {
  return run_.IsWord(index, "EXISTS") && run_.IsSymbol(index + 1, '(') &&
         run_.At(index + 2).Kind == dvtkSubquery && run_.IsSymbol(index + 3, ')');
}

Node* Reader::ReadExists() {
  const size_t start = run_.Pos;
  const bool negated = run_.IsWord(start, "NOT");
  const TDVOperator* op = FindConditionOperator(parser_, negated ? "NOT EXISTS" : "EXISTS");
  run_.Pos += negated ? 2 : 1;
  // Its parentheses nest as any others.
  if (!Enter(run_.Pos)) return nullptr;
  ++run_.Pos;
  auto node = run_.NewNode(NodeType::Predicate, start);
  node->Op = op;
  Node* query = ReadOperand();
  if (!query) return nullptr;
  node->Kids.push_back(query);
  ++run_.Pos;  // the ")"
  Leave();
  return node;
}

Node* Reader::ReadPredicate() {
  const size_t start = run_.Pos;
  if (ExistsAt(start) || (run_.IsWord(start, "NOT") && ExistsAt(start + 1))) return ReadExists();
  Node* left = ReadValueOperand();
  if (!left) return nullptr;
  const TDVOperator* op = nullptr;
  // != and == are the comparisons <> and =, under their captions.
  std::string_view same;
  const int signTokens = run_.ComparisonAt(run_.Pos, same);
  const bool otherSpelling =
      signTokens == 2 || (signTokens == 1 && run_.At(run_.Pos).Text.size() != same.size());
  int words = 0;
  if (otherSpelling) {
    op = parser_.Operators().FindByCaption(std::string(same));
    words = op ? signTokens : 0;
  } else {
    words = MatchOperator(run_.Pos, op);
  }
  if (words == 0) words = PostfixNullTest(run_.Pos, op);
  if (words > 0 && !op->IsList() && QuantifierAt(run_.Pos + words)) {
    // ANY, SOME or ALL after a comparison that the dialect reads without them: SQLite has none.
    run_.Fail(run_.Pos + words);
    return nullptr;
  }
  if (words == 0) {
    // A value alone may still be the inside of parentheses in arithmetic; whoever needs a
    // condition refuses it at the token where the operator was missing.
    left->EndIndex = run_.Pos;
    return left;
  }
  if (IsBoolean(*left)) {
    run_.Fail(run_.Pos);
    return nullptr;
  }
  run_.Pos += words;
  auto node = run_.NewNode(NodeType::Predicate, start);
  node->Op = op;
  node->Kids.push_back(std::move(left));
  if (!ReadOperatorValues(*node)) return nullptr;
  return node;
}

bool Reader::ReadOperatorValues(Node& predicate) {
  const TDVOperator& op = *predicate.Op;
  const std::string& prefix = op.Prefix;
  const std::string& postfix = op.Postfix;
  const std::string& relate = op.Relate;
  auto readValue = [&]() {
    Node* value = ReadValue();
    if (!value) return false;
    predicate.Kids.push_back(std::move(value));
    return true;
  };
  if (op.IsList()) {
    const int depth = depth_;
    if (!Enter(run_.Pos) || !ExpectWords(prefix)) return false;
    // ANY, SOME and ALL take one value: a subquery or an array.
    const bool single = IsQuantifiedCaption(op.Caption);
    do {
      if (predicate.Kids.size() > 1) {
        if (single) {
          run_.Fail(run_.Pos);
          return false;
        }
        ++run_.Pos;  // the comma
      }
      if (!readValue()) return false;
    } while (run_.IsSymbol(run_.Pos, ','));
    depth_ = depth;
    return ExpectWords(postfix);
  }
  for (int i = 0; i < op.Count; ++i) {
    if (i > 0 && !ExpectWords(relate)) return false;
    const size_t start = run_.Pos;
    if (!ExpectWords(prefix) || !readValue() || !ExpectWords(postfix)) return false;
    // The escape character of a pattern belongs to the pattern: kept with it as written.
    if (op.Count == 1 && IsLikeCaption(op.Caption) && run_.IsWord(run_.Pos, "ESCAPE")) {
      ++run_.Pos;
      if (!ReadValue()) return false;
      predicate.Kids.back() = Kept(start);
    }
  }
  return true;
}

bool Reader::QuantifierAt(size_t index) {
  return (run_.IsWord(index, "ANY") || run_.IsWord(index, "SOME") || run_.IsWord(index, "ALL")) &&
         run_.IsSymbol(index + 1, '(');
}

bool Reader::IsLikeCaption(std::string_view caption) {
  const size_t blank = caption.rfind(' ');
  const std::string_view last = blank == std::string_view::npos ? caption : caption.substr(blank + 1);
  return SameText(last, "LIKE") || SameText(last, "ILIKE");
}

int Reader::PostfixNullTest(size_t index, const TDVOperator*& op) {
  // ISNULL, NOTNULL and NOT NULL after a value are IS NULL and IS NOT NULL.
  const char first = run_.At(index).Text.empty() ? '\0' : run_.At(index).Text[0] | 32;
  if (first != 'i' && first != 'n') return 0;
  int words = 0;
  const char* caption = nullptr;
  if (run_.IsWord(index, "ISNULL")) {
    words = 1;
    caption = "IS NULL";
  } else if (run_.IsWord(index, "NOTNULL")) {
    words = 1;
    caption = "IS NOT NULL";
  } else if (run_.IsWord(index, "NOT") && run_.IsWord(index + 1, "NULL")) {
    words = 2;
    caption = "IS NOT NULL";
  }
  if (!caption) return 0;
  op = parser_.Operators().FindByCaption(caption);
  return op && op->Count == 0 ? words : 0;
}

namespace {

// The signs of the binary operators of values, one level of precedence each, the loosest first:
// the operands of a level are read at the level after it, those of the last one are unary.
constexpr std::string_view kPlusMinus[] = {"+", "-"};
constexpr std::string_view kTimes[] = {"*", "/", "%"};
constexpr std::string_view kConcat[] = {"||"};
struct BinaryLevel {
  const std::string_view* signs;
  size_t count;
};
constexpr BinaryLevel kBinaryLevels[] = {{kPlusMinus, 2}, {kTimes, 3}, {kConcat, 1}};
constexpr int kBinaryLevelCount = static_cast<int>(std::size(kBinaryLevels));

}  // namespace

int Reader::SignAt(size_t index, std::string_view sign) {
  for (size_t i = 0; i < sign.size(); ++i) {
    if (run_.SymbolAt(index + i) != sign[i]) return 0;
    if (i > 0 && run_.At(index + i).SpaceCount > 0) return 0;
  }
  return static_cast<int>(sign.size());
}

Node* Reader::ReadValueOperand() {
  // Most values are one operand without any sign after it: they are read without a walk
  // through the levels.
  Node* operand = ReadUnary();
  if (!operand) return nullptr;
  const char c = run_.SymbolAt(run_.Pos);
  if (c == '\0') return operand;
  for (const BinaryLevel& level : kBinaryLevels)
    for (size_t i = 0; i < level.count; ++i)
      if (level.signs[i][0] == c) return ReadBinary(0, operand);
  return operand;
}

Node* Reader::ReadBinary(int level, Node* deepest) {
  // `deepest`, when given, is the first operand of the last level, read already.
  auto readOperand = [&]() {
    if (level + 1 < kBinaryLevelCount) return ReadBinary(level + 1, deepest);
    return deepest ? deepest : ReadUnary();
  };
  Node* first = readOperand();
  deepest = nullptr;
  if (!first) return nullptr;
  const BinaryLevel& signs = kBinaryLevels[level];
  std::string_view sign;
  int signTokens = 0;
  auto isSign = [&]() {
    // Most operands are followed by no sign at all: the token is looked at once.
    const char c = run_.SymbolAt(run_.Pos);
    if (c == '\0') return false;
    for (size_t i = 0; i < signs.count; ++i) {
      if (signs.signs[i][0] != c) continue;
      signTokens = signs.signs[i].size() == 1 ? 1 : SignAt(run_.Pos, signs.signs[i]);
      if (signTokens > 0) {
        sign = signs.signs[i];
        return true;
      }
    }
    return false;
  };
  if (!isSign()) return first;
  auto node = run_.NewNode(NodeType::Arith, first->TokenIndex);
  node->Kids.push_back(std::move(first));
  while (isSign()) {
    if (IsBoolean(*node->Kids.back())) {
      run_.Fail(run_.Pos);
      return nullptr;
    }
    // The signs of the table outlive every run.
    node->Signs.push_back(sign);
    run_.Pos += signTokens;
    // An operand after a sign may have a sign of its own (a - -b).
    Node* next = readOperand();
    if (!next) return nullptr;
    if (IsBoolean(*next)) {
      run_.Fail(next->TokenIndex);
      return nullptr;
    }
    node->Kids.push_back(std::move(next));
  }
  return node;
}

Node* Reader::ReadUnary() {
  const char sign = run_.SymbolAt(run_.Pos);
  const bool minus = sign == '-';
  if (!minus && sign != '+') return ReadPrimary();
  // One sign: two in a row (- - b) are refused where the second stands.
  const size_t start = run_.Pos++;
  Node* operand = ReadPrimary();
  if (!operand) return nullptr;
  if (IsBoolean(*operand)) {
    run_.Fail(operand->TokenIndex);
    return nullptr;
  }
  if (minus && operand->Type == NodeType::Number && operand->Text[0] != '-') {
    operand->Text = "-" + operand->Text;
    operand->TokenIndex = start;
    return operand;
  }
  auto node = run_.NewNode(NodeType::Unary, start);
  node->Text = minus ? "-" : "+";
  node->Kids.push_back(std::move(operand));
  return node;
}

Node* Reader::ReadPrimary() {
  const size_t start = run_.Pos;
  Node* node = ReadOperand();
  if (!node || !run_.IsSymbol(run_.Pos, ':') || !run_.IsSymbol(run_.Pos + 1, ':') ||
      run_.At(run_.Pos + 1).SpaceCount > 0 || !ReadsSyntax(Dialect(), dvsyCastOperator))
    return node;
  // PostgreSQL's casts x::type, x::a::b: the value with them is kept as written.
  while (run_.IsSymbol(run_.Pos, ':') && run_.IsSymbol(run_.Pos + 1, ':') &&
         run_.At(run_.Pos + 1).SpaceCount == 0) {
    run_.Pos += 2;
    if (!ReadTypeName()) return nullptr;
  }
  return Kept(start);
}

bool Reader::ReadTypeName() {
  // A name, in a schema or not, the words of the types of several words (double precision,
  // character varying, timestamp with time zone), a length or precision in parentheses, and
  // the brackets of an array.
  static constexpr std::string_view kMoreWords[] = {"PRECISION", "VARYING", "WITH", "WITHOUT",
                                                    "TIME", "ZONE"};
  auto isName = [this](size_t i) {
    const Token& token = run_.At(i);
    // The words of clauses and conditions are no types (a:: FROM t is refused at FROM).
    return (token.Kind == dvtkIdentifier && !token.Reserved()) || token.Kind == dvtkFunction ||
           (token.Kind == dvtkQuotedName && !token.Text.empty());
  };
  auto moreWords = [&]() {
    for (bool more = true; more;) {
      more = false;
      for (std::string_view word : kMoreWords) {
        if (run_.IsWord(run_.Pos, word)) {
          ++run_.Pos;
          more = true;
          break;
        }
      }
    }
  };
  if (!isName(run_.Pos)) {
    run_.Fail(run_.Pos);
    return false;
  }
  ++run_.Pos;
  while (run_.IsSymbol(run_.Pos, '.') && isName(run_.Pos + 1)) run_.Pos += 2;
  moreWords();
  if (run_.IsSymbol(run_.Pos, '(')) {
    if (!SkipBalanced(false)) return false;
    moreWords();
  }
  while (run_.IsSymbol(run_.Pos, '[')) {
    ++run_.Pos;
    if (run_.At(run_.Pos).Kind == dvtkInteger) ++run_.Pos;
    if (!run_.IsSymbol(run_.Pos, ']')) {
      run_.Fail(run_.Pos);
      return false;
    }
    ++run_.Pos;
  }
  return true;
}

Node* Reader::ReadOperand() {
  const size_t start = run_.Pos;
  // A reference stays valid: reading ahead adds tokens without moving the ones already read.
  const Token& token = run_.Current();
  switch (token.Kind) {
    case dvtkInteger:
    case dvtkFloat: {
      auto node = run_.NewNode(NodeType::Number, start);
      node->Text = token.Text;
      ++run_.Pos;
      return node;
    }
    case dvtkString: {
      // E'...' and $$...$$ are kept exactly as written.
      if (token.Marks & Token::kVerbatim) {
        ++run_.Pos;
        return Kept(start);
      }
      auto node = run_.NewNode(NodeType::String, start);
      node->Text = StringForm(token.Text);
      ++run_.Pos;
      return node;
    }
    case dvtkIdentifier:
    case dvtkQuotedName:
    case dvtkFunction: {
      const bool quoted = token.Kind == dvtkQuotedName;
      // CASE and CAST are reserved words: other names are not compared with them.
      if (token.Kind == dvtkIdentifier && token.Reserved()) {
        if (run_.IsWord(start, "CASE")) return SkipBalanced(true) ? Kept(start) : nullptr;
        if (run_.IsWord(start, "CAST") && run_.IsSymbol(start + 1, '(')) {
          ++run_.Pos;
          if (!SkipBalanced(false)) return nullptr;
          return Kept(start);
        }
      }
      if (!quoted && token.Kind == dvtkIdentifier && token.Literal()) {
        auto node = run_.NewNode(NodeType::Literal, start);
        node->Text = token.Text;
        ++run_.Pos;
        return node;
      }
      if ((!quoted && token.Reserved()) || IsQuotedStar(token)) break;
      if (quoted && token.Text.empty()) {
        run_.Fail(start, dvecEmptyName);
        return nullptr;
      }
      auto node = run_.NewNode(NodeType::Name, start);
      if (quoted)
        node->Parts.push_back(QuotedNameOf(token));
      else
        node->Parts.emplace_back(token.Text);
      ++run_.Pos;
      if (node->Parts.size() == 1 && !quoted && run_.IsSymbol(run_.Pos, '(')) {
        // A call whose arguments are joined by words (EXTRACT(YEAR FROM d)) is kept as written.
        if (HasWordArguments(node->Parts[0], run_.Pos)) {
          if (!SkipBalanced(false)) return nullptr;
          return Kept(start);
        }
        Node* call = ReadCall(std::move(node));
        if (!call) return nullptr;
        // A window function or an aggregate with a filter: the call and what follows it.
        bool more = false;
        if (run_.IsWord(run_.Pos, "FILTER") && run_.IsSymbol(run_.Pos + 1, '(')) {
          ++run_.Pos;
          if (!SkipBalanced(false)) return nullptr;
          more = true;
        }
        if (run_.IsWord(run_.Pos, "OVER")) {
          ++run_.Pos;
          if (run_.IsSymbol(run_.Pos, '(')) {
            if (!SkipBalanced(false)) return nullptr;
          } else {
            const Token& window = run_.Current();
            if (window.Kind != dvtkIdentifier || window.Reserved()) {
              run_.Fail(run_.Pos);
              return nullptr;
            }
            ++run_.Pos;
          }
          more = true;
        }
        return more ? Kept(start) : call;
      }
      // A name without quotes stands for what the dialect folds it to; a function's name is
      // written as the letter-case settings say instead.
      if (!quoted) FoldNameInPlace(Dialect(), node->Parts.back());
      while (run_.IsSymbol(run_.Pos, '.')) {
        const Token& next = run_.At(run_.Pos + 1);
        if (next.Kind == dvtkArithmetic && next.Text == "*") {
          node->Type = NodeType::Star;
          run_.Pos += 2;
          return node;
        }
        const bool nextQuoted = next.Kind == dvtkQuotedName;
        if ((next.Kind != dvtkIdentifier && !nextQuoted && next.Kind != dvtkFunction) ||
            IsQuotedStar(next)) {
          run_.Fail(run_.Pos + 1);
          return nullptr;
        }
        if (nextQuoted && next.Text.empty()) {
          run_.Fail(run_.Pos + 1, dvecEmptyName);
          return nullptr;
        }
        node->Parts.push_back(NameOfToken(next, Dialect()));
        run_.Pos += 2;
      }
      // Only a plain word names a function; a quoted or dotted name before "(" is refused.
      if (run_.IsSymbol(run_.Pos, '(')) {
        run_.Fail(run_.Pos);
        return nullptr;
      }
      return node;
    }
    case dvtkArithmetic:
      if (token.Text == "*") {
        ++run_.Pos;
        return run_.NewNode(NodeType::Star, start);
      }
      break;
    case dvtkSubquery: {
      auto node = run_.NewNode(NodeType::Subquery, start);
      if (const ParseRun::SubqueryRead* read = run_.SubqueryAt(start))
        node->Query = static_cast<int>(read - run_.Subqueries.data());
      ++run_.Pos;
      return node;
    }
    case dvtkDelimiter:
      if (token.Text == "(") {
        if (!Enter(start)) return nullptr;
        ++run_.Pos;
        Node* inner = ReadOr();
        if (!inner) return nullptr;
        if (!run_.IsSymbol(run_.Pos, ')')) {
          run_.Fail(run_.Pos);
          return nullptr;
        }
        ++run_.Pos;
        Leave();
        auto node = run_.NewNode(NodeType::Paren, start);
        node->Kids.push_back(std::move(inner));
        return node;
      }
      break;
    default:
      break;
  }
  if (Node* parameter = ReadParameter()) return parameter;
  run_.Fail(start);
  return nullptr;
}

bool Reader::HasWordArguments(std::string_view name, size_t open) {
  // Only the functions of the standard that take such arguments are looked into: a look ahead
  // over every call would read the whole text again and again.
  static constexpr std::string_view kFunctions[] = {"EXTRACT", "SUBSTRING", "TRIM", "POSITION",
                                                    "OVERLAY"};
  static constexpr std::string_view kJoiningWords[] = {"FROM",    "FOR",      "BOTH",
                                                       "LEADING", "TRAILING", "PLACING"};
  bool known = false;
  for (std::string_view function : kFunctions) known = known || SameText(name, function);
  if (!known) return false;
  bool joined = false;
  run_.VisitGroup(open, [&](size_t i) {
    for (std::string_view word : kJoiningWords) joined = joined || run_.IsWord(i, word);
    return !joined;
  });
  return joined;
}

Node* Reader::ReadParameter() {
  const size_t start = run_.Pos;
  const Token& token = run_.Current();
  if (token.Kind == dvtkNone && !token.Text.empty() &&
      (token.Text[0] == '?' || token.Text[0] == '@' || token.Text[0] == '$')) {
    ++run_.Pos;
    return Kept(start);
  }
  // :name, which the scanner reads as the colon and the name.
  const Token& name = run_.At(start + 1);
  if (run_.IsSymbol(start, ':') && name.SpaceCount == 0 &&
      (name.Kind == dvtkIdentifier || name.Kind == dvtkInteger)) {
    run_.Pos += 2;
    return Kept(start);
  }
  return nullptr;
}

bool Reader::SkipBalanced(bool caseEnd) {
  // Everything up to the ")" or END that closes the "(" or CASE at the read position, read token
  // by token: strings and names in quotes are tokens of their own, so only the brackets
  // outside them count. A subquery stays refused.
  const int depth = depth_;
  do {
    if (run_.Current().Kind == dvtkEnd) {
      run_.Fail(run_.Pos);
      return false;
    }
    if (run_.IsSymbol(run_.Pos, '(') || (caseEnd && run_.IsWord(run_.Pos, "CASE"))) {
      if (!Enter(run_.Pos)) return false;
    } else if (run_.IsSymbol(run_.Pos, ')') || (caseEnd && run_.IsWord(run_.Pos, "END"))) {
      if (depth_ == depth) {
        run_.Fail(run_.Pos);
        return false;
      }
      Leave();
    } else if (run_.IsWord(run_.Pos, "SELECT") || run_.IsWord(run_.Pos, "VALUES") ||
               run_.IsWord(run_.Pos, "WITH")) {
      run_.Fail(run_.Pos);
      return false;
    }
    ++run_.Pos;
  } while (depth_ > depth);
  return true;
}

Node* Reader::Kept(size_t start) {
  auto node = run_.NewNode(NodeType::Kept, start);
  node->Text = TokenText(start, run_.Pos);
  return node;
}

std::string Reader::TokenText(size_t start, size_t end) {
  // The tokens as written, one blank where the text had blanks, line breaks or comments. The
  // blanks before a text in quotes are not counted: it gets one, unless it follows a point or
  // an opening parenthesis.
  std::string text;
  const TDVSQLScanner& scanner = *parser_.Scanner();
  for (size_t i = start; i < end; ++i) {
    const Token& token = run_.At(i);
    const bool quoted = token.Kind == dvtkString || token.Kind == dvtkQuotedName;
    const bool blank = quoted ? !run_.IsSymbol(i - 1, '.') && !run_.IsSymbol(i - 1, '(')
                              : token.SpaceCount > 0;
    if (i > start && blank) text += ' ';
    if (token.Kind == dvtkString && (token.Marks & Token::kVerbatim))
      text += token.Text;
    else if (token.Kind == dvtkString)
      text += StringForm(token.Text);
    else if (token.Kind == dvtkQuotedName)
      scanner.AppendQuoted(QuotedNameOf(token), text);
    else
      text += token.Text;
  }
  return text;
}

Node* Reader::ReadCall(Node* name) {
  auto call = run_.NewNode(NodeType::Call, name->TokenIndex);
  call->Text = name->Parts[0];
  if (!Enter(run_.Pos)) return nullptr;
  ++run_.Pos;  // "("
  if (run_.IsKeyword(run_.Pos, "DISTINCT")) {
    call->Distinct = true;
    ++run_.Pos;
  }
  if (!run_.IsSymbol(run_.Pos, ')') || call->Distinct) {
    for (;;) {
      Node* arg;
      if (run_.IsSymbol(run_.Pos, '*') && (run_.IsSymbol(run_.Pos + 1, ')'))) {
        arg = run_.NewNode(NodeType::Star, run_.Pos++);
      } else {
        arg = ReadValue();
        if (!arg) return nullptr;
      }
      call->Kids.push_back(std::move(arg));
      if (!run_.IsSymbol(run_.Pos, ',')) break;
      ++run_.Pos;
    }
  }
  if (!run_.IsSymbol(run_.Pos, ')')) {
    run_.Fail(run_.Pos);
    return nullptr;
  }
  ++run_.Pos;
  Leave();
  return call;
}

}  // namespace syntax
}  // namespace dravel
