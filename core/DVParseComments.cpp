// Where the comments of a statement go: each to the item of the model it stood beside, so that
// the writer puts it back there.
#include <algorithm>
#include <iterator>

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

// `list` as `size` copies of `value`, in the room it kept; much more room than a statement needs
// is let go, so that a very long statement does not hold it for ever.
template <typename T>
void Fill(std::vector<T>& list, size_t size, T value) {
  constexpr size_t kKept = 4096;
  if (list.capacity() > kKept && size * 4 < list.capacity()) std::vector<T>().swap(list);
  list.assign(size, value);
}

// The items of a statement by the tokens they start and end at, and the items around a token.
// Only the tokens that start or end an item are noted, in lists sorted by token: a statement
// has far fewer items than tokens.
class CommentTargets {
 public:
  using Place = ParseRun::CommentRoom::Place;

  CommentTargets(ParseRun& run, size_t count)
      : run_(run),
        count_(count),
        order_(run.CommentPlaces.Order),
        open_(run.CommentPlaces.Open),
        starts_(run.CommentPlaces.Starts),
        ends_(run.CommentPlaces.Ends) {
    const std::vector<ParseRun::ItemRange>& ranges = run.Ranges;
    std::vector<int>& byEnd = run.CommentPlaces.ByEnd;
    order_.clear();
    open_.clear();
    starts_.clear();
    ends_.clear();
    byEnd.clear();
    for (size_t i = 0; i < ranges.size(); ++i) {
      const ParseRun::ItemRange& range = ranges[i];
      if (range.First >= count || range.Last >= count || range.Last < range.First) continue;
      order_.push_back(static_cast<int>(i));
      byEnd.push_back(static_cast<int>(i));
    }
    std::sort(order_.begin(), order_.end(), [&ranges](int a, int b) {
      if (ranges[a].First != ranges[b].First) return ranges[a].First < ranges[b].First;
      return ranges[a].Last > ranges[b].Last;
    });
    // Of the items that start at one token the longest, the first of them when several are.
    for (size_t k = 0; k < order_.size();) {
      const ParseRun::ItemRange& first = ranges[order_[k]];
      int best = order_[k];
      size_t next = k + 1;
      for (; next < order_.size() && ranges[order_[next]].First == first.First; ++next)
        if (ranges[order_[next]].Last == first.Last) best = std::min(best, order_[next]);
      starts_.push_back({first.First, best});
      k = next;
    }
    // Of the items that end at one token the shortest, the first of them when several are.
    std::sort(byEnd.begin(), byEnd.end(), [&ranges](int a, int b) {
      if (ranges[a].Last != ranges[b].Last) return ranges[a].Last < ranges[b].Last;
      if (ranges[a].First != ranges[b].First) return ranges[a].First > ranges[b].First;
      return a < b;
    });
    for (size_t k = 0; k < byEnd.size(); ++k)
      if (k == 0 || ranges[byEnd[k]].Last != ranges[byEnd[k - 1]].Last)
        ends_.push_back({ranges[byEnd[k]].Last, byEnd[k]});
  }

  // The outermost item that starts at the token, or after opening parentheses there.
  const ParseRun::ItemRange* StartingAt(size_t t) {
    while (t < count_) {
      const auto place = FirstFrom(starts_, t);
      if (place != starts_.end() && place->Token == t) return &run_.Ranges[place->Range];
      if (!run_.IsSymbol(t, '(')) return nullptr;
      ++t;
    }
    return nullptr;
  }
  // The innermost item that ends at the token, or before closing parentheses there.
  const ParseRun::ItemRange* EndingAt(size_t t) {
    for (;;) {
      const auto place = FirstFrom(ends_, t);
      if (place != ends_.end() && place->Token == t) return &run_.Ranges[place->Range];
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
  // The outermost item of the first token from `t` on that starts one.
  const ParseRun::ItemRange* NextFrom(size_t t) {
    if (t >= count_) return nullptr;
    const auto place = FirstFrom(starts_, t);
    return place != starts_.end() ? &run_.Ranges[place->Range] : nullptr;
  }
  // The innermost item of the last token up to `t` that ends one.
  const ParseRun::ItemRange* LastUpTo(size_t t) {
    if (t >= count_) return nullptr;
    const auto place = FirstFrom(ends_, t + 1);
    return place != ends_.begin() ? &run_.Ranges[std::prev(place)->Range] : nullptr;
  }

 private:
  static std::vector<Place>::const_iterator FirstFrom(const std::vector<Place>& places, size_t t) {
    return std::lower_bound(places.begin(), places.end(), t,
                            [](const Place& place, size_t token) { return place.Token < token; });
  }
  ParseRun& run_;
  size_t count_;
  std::vector<int>& order_;  // the items by their first token, the longer first
  size_t next_ = 0;
  std::vector<int>& open_;
  std::vector<Place>& starts_;
  std::vector<Place>& ends_;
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
  // The tokens of this query up to its end; a nested query's end is its ")".
  size_t count = 0;
  while (count < run.Tokens.size() && run.Tokens[count].Kind != dvtkEnd) ++count;
  const std::vector<TDVSQLScanner::TDVCommentSpan>& spans = OwnComments(run, count);
  CommentTargets targets(run, count);
  auto isSeparator = [&run](size_t t) {
    return run.IsSymbol(t, ',') || run.IsWord(t, "AND") || run.IsWord(t, "OR");
  };
  // Where a line ends among the comments of one gap between two tokens: before each comment
  // and after it, up to the next token; line breaks inside comments end no line. The tokens
  // are walked once, up to the last comment: where each starts and ends in the text.
  const size_t n = spans.size();
  std::vector<size_t>& nextOf = run.CommentPlaces.NextOf;
  std::vector<size_t>& nextStart = run.CommentPlaces.NextStart;
  std::vector<char>& breakBefore = run.CommentPlaces.BreakBefore;
  std::vector<char>& breakAfter = run.CommentPlaces.BreakAfter;
  Fill<size_t>(nextOf, n, 0);
  Fill<size_t>(nextStart, n, 0);
  Fill<char>(breakBefore, n, 0);
  Fill<char>(breakAfter, n, 0);
  size_t known = 0;  // the end of the last token that stands in the text
  size_t tokenStart = 0, tokenEnd = 0, endBefore = 0;
  auto place = [&](size_t i) {
    const Token& token = run.Tokens[i];
    const char* data = token.Text.data();
    if (data && data >= text.data() && data + token.Text.size() <= text.data() + text.size()) {
      const bool quoted = (token.Kind == dvtkString || token.Kind == dvtkQuotedName) &&
                          !(token.Marks & Token::kVerbatim);
      tokenStart = static_cast<size_t>(data - text.data()) - (quoted ? 1 : 0);
      tokenEnd = static_cast<size_t>(data - text.data()) + token.Text.size() + (quoted ? 1 : 0);
      known = tokenEnd;
    } else {
      // A token of a scanner that rewrote it: placed just after the one before.
      tokenStart = tokenEnd = known;
    }
  };
  if (count > 0) place(0);
  for (size_t i = 0, nx = 0; i < n; ++i) {
    while (nx < count && tokenStart < spans[i].Start) {
      endBefore = tokenEnd;
      if (++nx < count) place(nx);
    }
    nextOf[i] = nx;
    nextStart[i] = nx < count ? tokenStart : 0;
    const bool sameGap = i > 0 && nextOf[i - 1] == nx;
    const size_t from = sameGap ? spans[i - 1].End : nx > 0 ? endBefore : 0;
    breakBefore[i] = HasLineBreak(text, from, spans[i].Start);
  }
  for (size_t i = n; i-- > 0;) {
    // The end of the text ends a line too.
    if (i + 1 < n && nextOf[i + 1] == nextOf[i])
      breakAfter[i] = breakBefore[i + 1] || breakAfter[i + 1];
    else
      breakAfter[i] = nextOf[i] >= count || HasLineBreak(text, spans[i].End, nextStart[i]);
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
