// Where the comments of a statement go: each to the item of the model it stood beside, so that
// the writer puts it back there.
#include <algorithm>

#include "DVSelectParser.h"
#include "DVSyntax.h"

namespace dravel {

using syntax::ParseRun;
using syntax::Token;

namespace {

bool HasLineBreak(const std::string& text, size_t from, size_t to) {
  for (size_t i = from; i < to && i < text.size(); ++i)
    if (text[i] == '\r' || text[i] == '\n') return true;
  return false;
}

// The items of a statement by the tokens they start and end at, and the items around a token.
class CommentTargets {
 public:
  CommentTargets(ParseRun& run, size_t count) : run_(run), count_(count) {
    std::vector<ParseRun::ItemRange>& ranges = run.Ranges;
    outerStart_.assign(count, -1);
    innerEnd_.assign(count, -1);
    for (size_t i = 0; i < ranges.size(); ++i) {
      const ParseRun::ItemRange& range = ranges[i];
      if (range.First >= count || range.Last >= count || range.Last < range.First) continue;
      int& start = outerStart_[range.First];
      if (start < 0 || Length(range) > Length(ranges[start])) start = static_cast<int>(i);
      int& end = innerEnd_[range.Last];
      if (end < 0 || Length(range) < Length(ranges[end])) end = static_cast<int>(i);
      order_.push_back(static_cast<int>(i));
    }
    std::sort(order_.begin(), order_.end(), [&ranges](int a, int b) {
      if (ranges[a].First != ranges[b].First) return ranges[a].First < ranges[b].First;
      return ranges[a].Last > ranges[b].Last;
    });
    nextStart_.assign(count + 1, -1);
    for (size_t t = count; t-- > 0;) nextStart_[t] = outerStart_[t] >= 0 ? static_cast<int>(t) : nextStart_[t + 1];
    prevEnd_.assign(count, -1);
    for (size_t t = 0; t < count; ++t)
      prevEnd_[t] = innerEnd_[t] >= 0 ? static_cast<int>(t) : t > 0 ? prevEnd_[t - 1] : -1;
  }

  // The outermost item that starts at the token, or after opening parentheses there.
  const ParseRun::ItemRange* StartingAt(size_t t) {
    while (t < count_) {
      if (outerStart_[t] >= 0) return &run_.Ranges[outerStart_[t]];
      if (!run_.IsSymbol(t, '(')) return nullptr;
      ++t;
    }
    return nullptr;
  }
  // The innermost item that ends at the token, or before closing parentheses there.
  const ParseRun::ItemRange* EndingAt(size_t t) {
    for (;;) {
      if (innerEnd_[t] >= 0) return &run_.Ranges[innerEnd_[t]];
      if (t == 0 || !run_.IsSymbol(t, ')')) return nullptr;
      --t;
    }
  }
  // The innermost item that holds both tokens (t and t + 1 may be the same); asked for tokens
  // that never go back.
  const ParseRun::ItemRange* Holding(size_t t, size_t last) {
    const std::vector<ParseRun::ItemRange>& ranges = run_.Ranges;
    while (next_ < order_.size() && ranges[order_[next_]].First <= t) {
      const ParseRun::ItemRange& range = ranges[order_[next_]];
      while (!open_.empty() && ranges[open_.back()].Last < range.First) open_.pop_back();
      open_.push_back(order_[next_++]);
    }
    while (!open_.empty() && ranges[open_.back()].Last < t) open_.pop_back();
    for (size_t i = open_.size(); i-- > 0;)
      if (ranges[open_[i]].Last >= last) return &ranges[open_[i]];
    return nullptr;
  }
  const ParseRun::ItemRange* NextFrom(size_t t) {
    return t < count_ && nextStart_[t] >= 0 ? &run_.Ranges[outerStart_[nextStart_[t]]] : nullptr;
  }
  const ParseRun::ItemRange* LastUpTo(size_t t) {
    return t < count_ && prevEnd_[t] >= 0 ? &run_.Ranges[innerEnd_[prevEnd_[t]]] : nullptr;
  }

 private:
  static size_t Length(const ParseRun::ItemRange& range) { return range.Last - range.First; }
  ParseRun& run_;
  size_t count_;
  std::vector<int> outerStart_;  // by token: the outermost item starting there, or -1
  std::vector<int> innerEnd_;    // by token: the innermost item ending there, or -1
  std::vector<int> nextStart_;   // by token: the first token from there on that starts one
  std::vector<int> prevEnd_;     // by token: the last token up to there that ends one
  std::vector<int> order_;       // the items by their first token, the longer first
  size_t next_ = 0;
  std::vector<int> open_;
};

}  // namespace

const std::vector<TDVSQLScanner::TDVCommentSpan>& TDVSelectParser::OwnComments(ParseRun& run,
                                                                              size_t count) {
  const std::vector<TDVSQLScanner::TDVCommentSpan>& all = scanner_->CommentSpans;
  if (!run.EndsAtClose && run.Subqueries.empty()) return all;
  // A nested query's are those between its parentheses; those of the queries nested in a query
  // are theirs.
  const std::string& text = scanner_->Text;
  size_t to = run.CommentsTo;
  if (run.EndsAtClose && count < run.Tokens.size()) {
    const char* end = run.Tokens[count].Text.data();
    // The ")" after it, or the operator, ORDER BY or LIMIT after a part of a set operation.
    if (!run.Tokens[count].Text.empty() && run.Tokens[count].Text != ";" && end >= text.data() &&
        end <= text.data() + text.size())
      to = static_cast<size_t>(end - text.data());
  }
  std::vector<TDVSQLScanner::TDVCommentSpan>& own = run.OwnCommentSpans;
  own.clear();
  size_t next = 0;  // the first nested query that may hold a comment
  for (const TDVSQLScanner::TDVCommentSpan& span : all) {
    if (span.Start < run.CommentsFrom || span.Start >= to) continue;
    while (next < run.Subqueries.size() && run.Subqueries[next].TextEnd <= span.Start) ++next;
    if (next < run.Subqueries.size() && run.Subqueries[next].TextStart <= span.Start) continue;
    own.push_back(span);
  }
  return own;
}

void TDVSelectParser::PlaceComments(ParseRun& run) {
  // A comment stands between two tokens. One on the line of the token before it goes after
  // the item that token ends, or is part of, when it ends that line (a "--" always does) or
  // the item ends there; any other goes before the item that starts at the token after it.
  // Separators (a comma, AND, OR) belong to no item: a comment that ends the line after one
  // goes with the item before it. Where no item is near, the nearest item on either side
  // takes it; before the first token and after the last one the statement does.
  const std::string& text = scanner_->Text;
  size_t count = 0;
  while (count < run.Tokens.size() && run.Tokens[count].Kind != dvtkEnd) ++count;
  const std::vector<TDVSQLScanner::TDVCommentSpan>& spans = OwnComments(run, count);
  std::vector<size_t> starts(count);
  std::vector<size_t> ends(count);
  size_t known = 0;
  for (size_t i = 0; i < count; ++i) {
    const Token& token = run.Tokens[i];
    const char* data = token.Text.data();
    if (data && data >= text.data() && data + token.Text.size() <= text.data() + text.size()) {
      const bool quoted = (token.Kind == dvtkString || token.Kind == dvtkQuotedName) &&
                          !(token.Marks & Token::kVerbatim);
      starts[i] = static_cast<size_t>(data - text.data()) - (quoted ? 1 : 0);
      ends[i] = static_cast<size_t>(data - text.data()) + token.Text.size() + (quoted ? 1 : 0);
      known = ends[i];
    } else {
      // A token of a scanner that rewrote it: placed just after the one before.
      starts[i] = ends[i] = known;
    }
  }
  CommentTargets targets(run, count);
  auto isSeparator = [&run](size_t t) {
    return run.IsSymbol(t, ',') || run.IsWord(t, "AND") || run.IsWord(t, "OR");
  };
  // Where a line ends among the comments of one gap between two tokens: before each comment
  // and after it, up to the next token; line breaks inside comments end no line.
  const size_t n = spans.size();
  std::vector<size_t> nextOf(n);   // the first token that starts after each comment
  std::vector<char> breakBefore(n);  // a line break since the token or comment before it
  std::vector<char> breakAfter(n);   // a line break after it, before the next token
  for (size_t i = 0, nx = 0; i < n; ++i) {
    while (nx < count && starts[nx] < spans[i].Start) ++nx;
    nextOf[i] = nx;
    const bool sameGap = i > 0 && nextOf[i - 1] == nx;
    const size_t from = sameGap ? spans[i - 1].End : nx > 0 ? ends[nx - 1] : 0;
    breakBefore[i] = HasLineBreak(text, from, spans[i].Start);
  }
  for (size_t i = n; i-- > 0;) {
    // The end of the text ends a line too.
    if (i + 1 < n && nextOf[i + 1] == nextOf[i])
      breakAfter[i] = breakBefore[i + 1] || breakAfter[i + 1];
    else
      breakAfter[i] = nextOf[i] >= count || HasLineBreak(text, spans[i].End, starts[nextOf[i]]);
  }
  bool lineBroken = false;  // a line break since the token before the comment
  for (size_t i = 0; i < n; ++i) {
    const TDVSQLScanner::TDVCommentSpan& span = spans[i];
    std::string comment = text.substr(span.Start, span.End - span.Start);
    const size_t next = nextOf[i];
    lineBroken = (i > 0 && nextOf[i - 1] == next ? lineBroken : false) || breakBefore[i];
    if (next == 0) {
      statementComments_.Before.push_back(std::move(comment));
      continue;
    }
    const size_t k = next - 1;
    const bool sameLine = !lineBroken;
    const bool trailing = sameLine && (IsLineComment(comment) || breakAfter[i]);
    // A comment after the ";" is one after the statement.
    const Token& end = run.Tokens[std::min(count, run.Tokens.size() - 1)];
    const bool afterSemicolon = next >= count && end.Text == ";" && end.Text.data() &&
                                end.Text.data() - text.data() < static_cast<long>(span.Start);
    if (next >= count && (!trailing || afterSemicolon)) {
      statementComments_.After.push_back(std::move(comment));
      continue;
    }
    const ParseRun::ItemRange* range = nullptr;
    bool before = false;
    if (trailing) {
      if (k > 0 && isSeparator(k)) range = targets.EndingAt(k - 1);
      if (!range) range = targets.EndingAt(k);
      if (!range) range = targets.Holding(k, k);
      if (!range) {
        range = targets.StartingAt(next);
        before = range != nullptr;
      }
    } else {
      // Between two tokens of one line a comment goes after an item that ends just before it,
      // as "a /* note */," or "t1 /* note */ JOIN" is written; else before the next item.
      if (sameLine) range = targets.EndingAt(k);
      if (!range) {
        range = targets.StartingAt(next);
        before = range != nullptr;
      }
      if (!range) range = targets.EndingAt(k);
      if (!range) range = targets.Holding(k, next);
      if (!range) {
        range = targets.NextFrom(next);
        before = range != nullptr;
      }
    }
    if (!range) range = targets.LastUpTo(k);
    if (!range) {
      statementComments_.After.push_back(std::move(comment));
      continue;
    }
    TDVComments& comments = range->Comments();
    (before ? comments.Before : comments.After).push_back(std::move(comment));
  }
  // The derived GROUP BY is made anew when it is written: its items keep their comments by the
  // columns they name.
  if (groupByItems_->ReadGrouping() || groupByItems_->Comments.empty()) return;
  for (const ParseRun::GroupByRead& item : run.GroupBy)
    if (const TDVComments* comments = groupByItems_->CommentsOf(item.ListIndex))
      groupByItems_->KeepComments(item.Key, *comments);
}

}  // namespace dravel
