// Links made for the user from the database's foreign keys when a table joins the diagram.
#pragma once

#include <vector>

#include "DVCustomDravel.h"
#include "DemoEngine.h"

namespace dravel::demo {

// Links the table with alias `added` to the tables already on the diagram that a foreign key
// joins it to, either way. Each field pair becomes a link made as a user would drag it, from the
// declaring table's field to the referred one, so the host's consent and the join definitions
// apply as for a hand-made link. A key is left to the user when it is not plain: a table that
// refers to itself, more than one table on the diagram it could join, more than one key between
// the same two tables, a field missing from the diagram or fields whose types could not be
// linked by hand. Names compare without letter case. Returns the number of links made.
int LinkByForeignKeys(TCustomDravel& designer, const QString& added,
                      const std::vector<TDemoForeignKey>& keys);

}  // namespace dravel::demo
