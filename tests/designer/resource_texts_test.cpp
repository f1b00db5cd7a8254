// Messages that are put together from the text table.
#include <gtest/gtest.h>

#include "DVResourceTexts.h"
#include "QtPrinters.h"

namespace dravel::test {
namespace {

// One row of the table: name labels the case through PrintTo and the name generator below, message
// is built by the code under test when the value list is made, and expected is the exact text,
// blanks and line breaks included.
struct TMessageCase {
  const char* name;
  QString message;
  QString expected;
};

void PrintTo(const TMessageCase& c, std::ostream* os) {
  *os << c.name;
}

class ComposedMessage : public ::testing::TestWithParam<TMessageCase> {};

TEST_P(ComposedMessage, ReadsAsShown) {
  EXPECT_EQ(GetParam().message, GetParam().expected);
}

// The cases pin exact spacing: a null table name leaves two blanks side by side, the delete
// question breaks its line with a carriage return and line feed, and the index message ends with a
// blank.
INSTANTIATE_TEST_SUITE_P(
    DVResourceTexts, ComposedMessage,
    ::testing::Values(
        TMessageCase{"InvalidIndexKeepsItsTrailingBlank", InvalidIndexMessage(-1),
                     "Invalid index = -1 "},
        TMessageCase{"InvalidLinkTable", InvalidLinkTableMessage("orders"),
                     "Invalid table orders in Link control"},
        TMessageCase{"InvalidLinkTableWithoutName", InvalidLinkTableMessage(QString()),
                     "Invalid table  in Link control"},
        TMessageCase{"AliasExists", AliasExistsMessage("B"), "Table with alias B already exist"},
        TMessageCase{"DeleteLinkQuestion", DeleteLinkQuestionMessage("orders", "customer"),
                     "Do you really want to delete the link between \r\norders and customer"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dravel::test
