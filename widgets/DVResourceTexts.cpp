/*
 * Maps each TDVText identifier to its English text in one switch and builds messages from those
 * texts. Some texts carry Qt-style %1 and %2 placeholders that StepText fills. Two keep
 * printf-style %d and %s, filled by plain replacement in their own helpers. A few are fragments
 * that AliasExistsMessage and DeleteLinkQuestionMessage join with spaces or a line break.
 */
#include "DVResourceTexts.h"

namespace dravel {

QString TextOf(TDVText id) {
  switch (id) {
    // Each case is found by its label, so the order of cases here need not follow the
    // enumeration's order.
    case TDVText::Criterions:
      return QStringLiteral("Criterions");
    case TDVText::Selection:
      return QStringLiteral("Selection");
    case TDVText::GroupingCriterions:
      return QStringLiteral("Grouping criterions");
    case TDVText::Sorting:
      return QStringLiteral("Sorting");

    case TDVText::NameOfOutputField:
      return QStringLiteral("Name of output field");
    case TDVText::Aggregate:
      return QStringLiteral("Aggregate");
    case TDVText::SourceFieldName:
      return QStringLiteral("Source field name");
    case TDVText::DeleteCurrentRow:
      return QStringLiteral("Delete current row");
    case TDVText::Confirmation:
      return QStringLiteral("Confirmation");
    case TDVText::DeleteCurrentRowQuestion:
      return QStringLiteral("Are you sure you want to delete current row?");
    case TDVText::CantDeleteLastRow:
      return QStringLiteral("Can't delete last row!");
    case TDVText::SelectOnlyUniqueRecords:
      return QStringLiteral("Select only unique records");
    case TDVText::Limit:
      return QStringLiteral("Limit");
    case TDVText::Skip:
      return QStringLiteral("Skip");
    // InvalidLimit, InvalidSkip and InvalidColumnExpression end in %1, which StepText fills from
    // its first argument.
    case TDVText::InvalidLimit:
      return QStringLiteral(
          "The limit takes a whole number of 0 or more, or nothing for no limit: %1");
    case TDVText::InvalidSkip:
      return QStringLiteral(
          "Skip takes a whole number of 0 or more, or nothing to skip no rows: %1");
    // NoGroupBy, like AndKeyword further on, holds SQL keywords written as the statement shows
    // them.
    case TDVText::StatementGrouping:
      return QStringLiteral("Grouped as written:");
    case TDVText::NoGroupBy:
      return QStringLiteral("no GROUP BY");
    case TDVText::GroupByOutputColumns:
      return QStringLiteral("Group by the output columns");
    case TDVText::InvalidColumnExpression:
      return QStringLiteral("The statement cannot take this as one output column: %1");

    // Up and Down here and MoveUp and MoveDown below read the same, but they are separate
    // identifiers, so each can be translated on its own.
    case TDVText::OutputFields:
      return QStringLiteral("Output fields");
    case TDVText::SortedFields:
      return QStringLiteral("Sorted fields");
    case TDVText::SortOrder:
      return QStringLiteral("Sort order");
    case TDVText::Ascending:
      return QStringLiteral("Ascending");
    case TDVText::Descending:
      return QStringLiteral("Descending");
    case TDVText::AToZ:
      return QStringLiteral("A..Z");
    case TDVText::ZToA:
      return QStringLiteral("Z..A");
    case TDVText::Up:
      return QStringLiteral("Up");
    case TDVText::Down:
      return QStringLiteral("Down");
    case TDVText::SortingExpression:
      return QStringLiteral("An expression, written as the statement has it");
    case TDVText::NullsFirst:
      return QStringLiteral("Rows without a value first");
    case TDVText::NullsLast:
      return QStringLiteral("Rows without a value last");

    case TDVText::Attention:
      return QStringLiteral("Attention!");
    // DeleteLinkQuestion ends in a space and JoinTables in a colon and space, because each is the
    // start of a longer text. DeleteLinkQuestionMessage follows the question with a line break and
    // the two table names.
    case TDVText::DeleteLinkQuestion:
      return QStringLiteral("Do you really want to delete the link between ");
    case TDVText::And:
      return QStringLiteral("and");
    case TDVText::DeletePoint:
      return QStringLiteral("Delete point");
    case TDVText::InsertPoint:
      return QStringLiteral("Insert point");
    case TDVText::DeleteLink:
      return QStringLiteral("Delete link");
    case TDVText::Property:
      return QStringLiteral("Property");
    case TDVText::LinkProperties:
      return QStringLiteral("Link properties");
    case TDVText::JoinTables:
      return QStringLiteral("join tables: ");
    case TDVText::IncludeAllFrom:
      return QStringLiteral("Include all from");
    case TDVText::OtherJoinConditions:
      return QStringLiteral("Other conditions of this join, as written:");
    case TDVText::AndKeyword:
      return QStringLiteral("AND");
    case TDVText::Ok:
      return QStringLiteral("OK");
    case TDVText::Cancel:
      return QStringLiteral("Cancel");

    // TableWithAlias and AlreadyExist are the two halves that AliasExistsMessage places around an
    // alias.
    case TDVText::CollapseExpandTable:
      return QStringLiteral("Collapse/Expand table");
    case TDVText::UnlinkTable:
      return QStringLiteral("Unlink table");
    case TDVText::CloseTable:
      return QStringLiteral("Close table");
    case TDVText::SelectAllFields:
      return QStringLiteral("Select all fields");
    case TDVText::UnselectAllFields:
      return QStringLiteral("Unselect all fields");
    case TDVText::DoubleClickToEditAlias:
      return QStringLiteral("Double click for edit alias");
    case TDVText::DeleteTable:
      return QStringLiteral("Delete table");
    case TDVText::RenameTable:
      return QStringLiteral("Rename table");
    case TDVText::TableWithAlias:
      return QStringLiteral("Table with alias");
    case TDVText::AlreadyExist:
      return QStringLiteral("already exist");

    case TDVText::LinkTo:
      return QStringLiteral("Link to...");
    case TDVText::LinkToCaption:
      return QStringLiteral("Link to");
    // The %1 takes the field's name; the Link to dialog fills it through StepText.
    // NoLinkCandidates has a %1 of the same kind.
    case TDVText::LinkToPrompt:
      return QStringLiteral("Link %1 to:");
    case TDVText::TickField:
      return QStringLiteral("Tick field");
    case TDVText::UntickField:
      return QStringLiteral("Untick field");
    case TDVText::NextTable:
      return QStringLiteral("Next table");
    case TDVText::NextLink:
      return QStringLiteral("Next link");
    case TDVText::PreviousLink:
      return QStringLiteral("Previous link");
    case TDVText::MoveTable:
      return QStringLiteral("Move table");
    case TDVText::ResizeTable:
      return QStringLiteral("Resize table");
    case TDVText::MoveLeft:
      return QStringLiteral("Left");
    case TDVText::MoveRight:
      return QStringLiteral("Right");
    case TDVText::MoveUp:
      return QStringLiteral("Up");
    case TDVText::MoveDown:
      return QStringLiteral("Down");
    case TDVText::Wider:
      return QStringLiteral("Wider");
    case TDVText::Narrower:
      return QStringLiteral("Narrower");
    case TDVText::Taller:
      return QStringLiteral("Taller");
    case TDVText::Shorter:
      return QStringLiteral("Shorter");
    case TDVText::NoLinkCandidates:
      return QStringLiteral("No field of another table can be linked to %1.");

    // OfFollowingAreMet starts with a space, so it reads as the continuation of whatever text
    // precedes it.
    case TDVText::OfFollowingAreMet:
      return QStringLiteral(" of following are met");
    case TDVText::AddCondition:
      return QStringLiteral("Add condition");
    case TDVText::MakeComposeCondition:
      return QStringLiteral("Make compose condition");
    case TDVText::DeleteCondition:
      return QStringLiteral("Delete condition");
    case TDVText::ExpandCondition:
      return QStringLiteral("Expand condition");
    case TDVText::CollapseCondition:
      return QStringLiteral("Collapse condition");
    case TDVText::InsertField:
      return QStringLiteral("Insert field");
    case TDVText::InsertFieldHint:
      return QStringLiteral("Press Shift+Enter to insert field");
    case TDVText::DeleteConditionQuestion:
      return QStringLiteral("Are you sure you want to delete current condition(s)?");

    // InvalidIndex keeps %d and InvalidLinkTable keeps %s, which InvalidIndexMessage and
    // InvalidLinkTableMessage fill. StepText looks only for %1 and %2 and would leave these as
    // they are.
    case TDVText::InvalidConditionsParent:
      return QStringLiteral("Invalid parent for conditions panel");
    case TDVText::NoActiveButton:
      return QStringLiteral("There is no active button");
    case TDVText::AlreadyComposed:
      return QStringLiteral("Selected condition is already composed");
    case TDVText::CantDeleteFirstRow:
      return QStringLiteral("Can't delete first row");
    case TDVText::CantExpandSimple:
      return QStringLiteral("Can't expand/collapse simple condition");
    case TDVText::CantCollapseFirst:
      return QStringLiteral("Can't collapse first condition");
    case TDVText::InvalidTableParent:
      return QStringLiteral("Invalid parent for table object!");
    case TDVText::InvalidWorkAreaParent:
      return QStringLiteral("Given parent is not valid for WorkArea!");
    case TDVText::InvalidIndex:
      return QStringLiteral("Invalid index = %d ");
    case TDVText::InvalidLinkTable:
      return QStringLiteral("Invalid table %s in Link control");
    case TDVText::InvalidLink:
      return QStringLiteral("Invalid link");
    case TDVText::InvalidSelectGridParent:
      return QStringLiteral("Invalid parent for SelectGrid");
    case TDVText::InvalidSelectPanelParent:
      return QStringLiteral("Invalid parent for SelectPanel");
    case TDVText::InvalidOrderPanelParent:
      return QStringLiteral("Invalid parent for OrderPanel");

    // Names used by GetTypeName. TypeString also serves ftUnknown and every string-family type.
    case TDVText::TypeFloat:
      return QStringLiteral("Float");
    case TDVText::TypeInteger:
      return QStringLiteral("Integer");
    case TDVText::TypeString:
      return QStringLiteral("String");
    case TDVText::TypeBoolean:
      return QStringLiteral("Boolean");
    case TDVText::TypeBCD:
      return QStringLiteral("BCD");
    case TDVText::TypeDate:
      return QStringLiteral("Date");
    case TDVText::TypeTime:
      return QStringLiteral("Time");
    case TDVText::TypeDateTime:
      return QStringLiteral("DateTime");
    case TDVText::TypeBytes:
      return QStringLiteral("Bytes");
    case TDVText::TypeVarBytes:
      return QStringLiteral("VarBytes");
    case TDVText::TypeBlob:
      return QStringLiteral("Blob");
    case TDVText::TypeGraphic:
      return QStringLiteral("Graphic");
    case TDVText::TypeParadoxOle:
      return QStringLiteral("ParadoxOle");
    case TDVText::TypeDBaseOle:
      return QStringLiteral("DBaseOle");
    case TDVText::TypeTypedBinary:
      return QStringLiteral("Typed binary");
    case TDVText::TypeCursor:
      return QStringLiteral("Cursor");
    case TDVText::TypeADT:
      return QStringLiteral("ADT");
    case TDVText::TypeArray:
      return QStringLiteral("Array");
    case TDVText::TypeReference:
      return QStringLiteral("Reference");
    case TDVText::TypeDataSet:
      return QStringLiteral("Data set");
    case TDVText::TypeOraBlob:
      return QStringLiteral("Ora blob");
    case TDVText::TypeOraClob:
      return QStringLiteral("Ora clob");
    case TDVText::TypeVariant:
      return QStringLiteral("Variant");
    case TDVText::TypeInterface:
      return QStringLiteral("Interface");
    case TDVText::TypeIDispatch:
      return QStringLiteral("IDispatch");
    case TDVText::TypeGuid:
      return QStringLiteral("Guid");

    // Captions of undo steps, most with %1 for a table or field and some also with %2.
    // StepRenameTable reads "Rename Table Orders to Sales" when StepText is given "Orders" and
    // "Sales".
    case TDVText::StepAddTable:
      return QStringLiteral("Add Table %1");
    case TDVText::StepRemoveTable:
      return QStringLiteral("Remove Table %1");
    case TDVText::StepMoveTable:
      return QStringLiteral("Move Table %1");
    case TDVText::StepResizeTable:
      return QStringLiteral("Resize Table %1");
    case TDVText::StepCollapseTable:
      return QStringLiteral("Collapse Table %1");
    case TDVText::StepExpandTable:
      return QStringLiteral("Expand Table %1");
    case TDVText::StepRenameTable:
      return QStringLiteral("Rename Table %1 to %2");
    case TDVText::StepLink:
      return QStringLiteral("Link %1 to %2");
    case TDVText::StepUnlink:
      return QStringLiteral("Unlink %1 from %2");
    // OuterJoinUndone takes %1 and %2, both filled by StepText's two-argument form.
    case TDVText::OuterJoinUndone:
      return QStringLiteral(
          "The condition %1 drops the rows of %2 that have no match, so the join keeps only "
          "matching rows.");
    case TDVText::MoveIntoJoin:
      return QStringLiteral("Move it into the join");
    case TDVText::StepMoveIntoJoin:
      return QStringLiteral("Move %1 into the Join of %2");
    case TDVText::StepUnlinkTable:
      return QStringLiteral("Unlink Table %1");
    case TDVText::StepLinkProperties:
      return QStringLiteral("Change Link %1 to %2");
    case TDVText::StepCheckField:
      return QStringLiteral("Check %1");
    case TDVText::StepUncheckField:
      return QStringLiteral("Uncheck %1");
    case TDVText::StepCheckAll:
      return QStringLiteral("Check All Fields of %1");
    case TDVText::StepUncheckAll:
      return QStringLiteral("Uncheck All Fields of %1");
    case TDVText::StepEditCriterions:
      return QStringLiteral("Edit Criterions");
    case TDVText::StepEditGroupingCriterions:
      return QStringLiteral("Edit Grouping Criterions");
    case TDVText::StepEditColumn:
      return QStringLiteral("Edit Column %1");
    case TDVText::StepDeleteColumn:
      return QStringLiteral("Delete Column %1");
    case TDVText::StepEditSorting:
      return QStringLiteral("Edit Sorting");
    case TDVText::StepDistinct:
      return QStringLiteral("Select Only Unique Records");
    case TDVText::StepAllRecords:
      return QStringLiteral("Select All Records");
    case TDVText::StepEditLimit:
      return QStringLiteral("Edit Limit");
    case TDVText::StepEditSkip:
      return QStringLiteral("Edit Skip");
    case TDVText::StepGroupByOutputColumns:
      return QStringLiteral("Group by the Output Columns");
    case TDVText::StepEditSql:
      return QStringLiteral("Edit SQL");
    case TDVText::StepArrangeTables:
      return QStringLiteral("Arrange Tables");
    // The ampersand marks the accelerator letter in Qt menu and button texts.
    case TDVText::Undo:
      return QStringLiteral("&Undo");
    case TDVText::Redo:
      return QStringLiteral("&Redo");
  }
  // Every case returns, so this line is reached only for a value that no case names, and the
  // caller gets an empty string.
  return QString();
}

// The table keeps the printf-style placeholders, so that a translated table can move them;
// they are filled in here rather than by the callers.
QString StepText(TDVText id, const QString& first, const QString& second) {
  QString text = TextOf(id);
  // %2 is checked first so that a text with both placeholders is filled by the multi-argument arg
  // in one pass: "Link %1 to %2" with "a.x" and "b.y" gives "Link a.x to b.y", and a first
  // argument that contains "%2" is not filled again.
  if (text.contains(QLatin1String("%2"))) return text.arg(first, second);
  // With only %1 the second argument is ignored. A text with no placeholder comes back unchanged,
  // so both arguments may be empty.
  if (text.contains(QLatin1String("%1"))) return text.arg(first);
  return text;
}

QString InvalidIndexMessage(int index) {
  // replace changes every %d, so InvalidIndexMessage(7) gives "Invalid index = 7 " with the
  // trailing space kept.
  return TextOf(TDVText::InvalidIndex).replace(QLatin1String("%d"), QString::number(index));
}

QString InvalidLinkTableMessage(const QString& tableName) {
  // InvalidLinkTableMessage("Orders") gives "Invalid table Orders in Link control".
  return TextOf(TDVText::InvalidLinkTable).replace(QLatin1String("%s"), tableName);
}

QString AliasExistsMessage(const QString& alias) {
  // Joined with single spaces: the alias T1 gives "Table with alias T1 already exist".
  return TextOf(TDVText::TableWithAlias) + QLatin1Char(' ') + alias + QLatin1Char(' ') +
         TextOf(TDVText::AlreadyExist);
}

QString DeleteLinkQuestionMessage(const QString& tableName1, const QString& tableName2) {
  // The question already ends in a space; the CR-LF then puts "A and B" on a line of its own.
  return TextOf(TDVText::DeleteLinkQuestion) + QStringLiteral("\r\n") + tableName1 +
         QLatin1Char(' ') + TextOf(TDVText::And) + QLatin1Char(' ') + tableName2;
}

}  // namespace dravel
