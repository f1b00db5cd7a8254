// Links made for the user from the database's foreign keys when a table joins the diagram.
#pragma once

#include <vector>

#include "DemoEngine.h"

namespace dravel {
class TDVTable;
class TDVWorkArea;
}  // namespace dravel

namespace dravel::demo {

// Links `added` to the tables already on the diagram that a foreign key joins it to, either
// way. Each field pair becomes a link made through the work area's own path, from the declaring
// table's field to the referred one as a user would drag it, so the host's consent and the
// join definitions apply as for a hand-made link. A key is left to the user when it is not
// plain: a table that refers to itself, more than one table on the diagram it could join, more
// than one key between the same two tables, a field missing from the diagram or fields whose
// types could not be linked by hand. Names compare without letter case. Returns the number of
// links made.
int LinkByForeignKeys(TDVWorkArea& area, TDVTable& added, const std::vector<TDemoForeignKey>& keys);

}  // namespace dravel::demo
