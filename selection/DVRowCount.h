// The row limit and the rows to skip as a user types them on the Selection page, read the way a
// statement reads them after LIMIT and OFFSET.
#pragma once

#include <optional>
#include <string>

namespace dravel {

class TDVSelectParser;

enum class TDVRowCount { Limit, Skip };

// The text the model holds for the typed count: empty for an empty text (no limit, nothing
// skipped), else the count as the reader of `like`'s dialect reads it: a whole number of 0 or
// more, a parameter, or arithmetic over them. None for anything else: a negative number, a name
// or a text, an expression the reader refuses, or more than one count (5 OFFSET 2 typed into
// the limit).
std::optional<std::string> ReadRowCount(const TDVSelectParser& like, const std::string& typed,
                                        TDVRowCount which);

}  // namespace dravel
