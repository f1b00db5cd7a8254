// The one table of user-facing texts of the designer's views: tab captions, menu items, hints,
// questions, error messages and field-type names. Every view takes its texts from here.
#pragma once

#include <QString>

namespace dravel {

enum class TDVText {
  // Tab captions.
  Criterions,          // "Criterions"
  Selection,           // "Selection"
  GroupingCriterions,  // "Grouping criterions"
  Sorting,             // "Sorting"

  // Selection grid and panel.
  NameOfOutputField,         // "Name of output field"
  Aggregate,                 // "Aggregate"
  SourceFieldName,           // "Source field name"
  DeleteCurrentRow,          // "Delete current row"
  Confirmation,              // "Confirmation"
  DeleteCurrentRowQuestion,  // "Are you sure you want to delete current row?"
  CantDeleteLastRow,         // "Can't delete last row!"
  SelectOnlyUniqueRecords,   // "Select only unique records"
  Limit,                     // "Limit"
  Skip,                      // "Skip"
  InvalidLimit,              // "The limit takes a whole number of 0 or more, or nothing for no limit: %1"
  InvalidSkip,               // "Skip takes a whole number of 0 or more, or nothing to skip no rows: %1"
  StatementGrouping,         // "Grouped as written:"
  NoGroupBy,                 // "no GROUP BY"
  GroupByOutputColumns,      // "Group by the output columns"
  InvalidColumnExpression,   // "The statement cannot take this as one output column: %1"

  // Sorting panel.
  OutputFields,  // "Output fields"
  SortedFields,  // "Sorted fields"
  SortOrder,     // "Sort order"
  Ascending,     // "Ascending"
  Descending,    // "Descending"
  AToZ,          // "A..Z"
  ZToA,          // "Z..A"
  Up,            // "Up"
  Down,          // "Down"
  SortingExpression,  // "An expression, written as the statement has it"
  NullsFirst,         // "Rows without a value first"
  NullsLast,          // "Rows without a value last"

  // Link: question box, context menu and properties dialog.
  Attention,           // "Attention!"
  DeleteLinkQuestion,  // "Do you really want to delete the link between "
  And,                 // "and"
  DeletePoint,         // "Delete point"
  InsertPoint,         // "Insert point"
  DeleteLink,          // "Delete link"
  Property,            // "Property"
  LinkProperties,      // "Link properties"
  JoinTables,          // "join tables: "
  IncludeAllFrom,      // "Include all from"
  OtherJoinConditions,  // "Other conditions of this join, as written:"
  AndKeyword,           // "AND"
  Ok,                  // "OK"
  Cancel,              // "Cancel"

  // Table: caption hints, caption menu and renaming.
  CollapseExpandTable,     // "Collapse/Expand table"
  UnlinkTable,             // "Unlink table"
  CloseTable,              // "Close table"
  SelectAllFields,         // "Select all fields"
  UnselectAllFields,       // "Unselect all fields"
  DoubleClickToEditAlias,  // "Double click for edit alias"
  DeleteTable,             // "Delete table"
  RenameTable,             // "Rename table"
  TableWithAlias,          // "Table with alias"
  AlreadyExist,            // "already exist"

  // The diagram's commands for the keyboard and their menu.
  LinkTo,             // "Link to..."
  LinkToCaption,      // "Link to"
  LinkToPrompt,       // "Link %1 to:"
  TickField,          // "Tick field"
  UntickField,        // "Untick field"
  NextTable,          // "Next table"
  NextLink,           // "Next link"
  PreviousLink,       // "Previous link"
  MoveTable,          // "Move table"
  ResizeTable,        // "Resize table"
  MoveLeft,           // "Left"
  MoveRight,          // "Right"
  MoveUp,             // "Up"
  MoveDown,           // "Down"
  Wider,              // "Wider"
  Narrower,           // "Narrower"
  Taller,             // "Taller"
  Shorter,            // "Shorter"
  NoLinkCandidates,   // "No field of another table can be linked to %1."

  // Criteria editors: group rows, row menu, editor, deletion question ("Confirmation" above).
  OfFollowingAreMet,        // " of following are met"
  AddCondition,             // "Add condition"
  MakeComposeCondition,     // "Make compose condition"
  DeleteCondition,          // "Delete condition"
  ExpandCondition,          // "Expand condition"
  CollapseCondition,        // "Collapse condition"
  InsertField,              // "Insert field"
  InsertFieldHint,          // "Press Shift+Enter to insert field"
  DeleteConditionQuestion,  // "Are you sure you want to delete current condition(s)?"

  // Errors.
  InvalidConditionsParent,  // "Invalid parent for conditions panel"
  NoActiveButton,           // "There is no active button"
  AlreadyComposed,          // "Selected condition is already composed"
  CantDeleteFirstRow,       // "Can't delete first row"
  CantExpandSimple,         // "Can't expand/collapse simple condition"
  CantCollapseFirst,        // "Can't collapse first condition"
  InvalidTableParent,       // "Invalid parent for table object!"
  InvalidWorkAreaParent,    // "Given parent is not valid for WorkArea!"
  InvalidIndex,             // "Invalid index = %d "
  InvalidLinkTable,         // "Invalid table %s in Link control"
  InvalidLink,              // "Invalid link"

  // Errors of the selection and sorting panels.
  InvalidSelectGridParent,   // "Invalid parent for SelectGrid"
  InvalidSelectPanelParent,  // "Invalid parent for SelectPanel"
  InvalidOrderPanelParent,   // "Invalid parent for OrderPanel"

  // Field-type names.
  TypeFloat,        // "Float"
  TypeInteger,      // "Integer"
  TypeString,       // "String"
  TypeBoolean,      // "Boolean"
  TypeBCD,          // "BCD"
  TypeDate,         // "Date"
  TypeTime,         // "Time"
  TypeDateTime,     // "DateTime"
  TypeBytes,        // "Bytes"
  TypeVarBytes,     // "VarBytes"
  TypeBlob,         // "Blob"
  TypeGraphic,      // "Graphic"
  TypeParadoxOle,   // "ParadoxOle"
  TypeDBaseOle,     // "DBaseOle"
  TypeTypedBinary,  // "Typed binary"
  TypeCursor,       // "Cursor"
  TypeADT,          // "ADT"
  TypeArray,        // "Array"
  TypeReference,    // "Reference"
  TypeDataSet,      // "Data set"
  TypeOraBlob,      // "Ora blob"
  TypeOraClob,      // "Ora clob"
  TypeVariant,      // "Variant"
  TypeInterface,    // "Interface"
  TypeIDispatch,    // "IDispatch"
  TypeGuid,         // "Guid"

  // Names of the steps of the history; %1 and %2 are tables, fields or aliases.
  StepAddTable,  // "Add Table %1"
  StepRemoveTable,  // "Remove Table %1"
  StepMoveTable,  // "Move Table %1"
  StepResizeTable,  // "Resize Table %1"
  StepCollapseTable,  // "Collapse Table %1"
  StepExpandTable,  // "Expand Table %1"
  StepRenameTable,  // "Rename Table %1 to %2"
  StepLink,  // "Link %1 to %2"
  StepUnlink,  // "Unlink %1 from %2"
  StepUnlinkTable,  // "Unlink Table %1"
  StepLinkProperties,  // "Change Link %1 to %2"
  StepCheckField,  // "Check %1"
  StepUncheckField,  // "Uncheck %1"
  StepCheckAll,  // "Check All Fields of %1"
  StepUncheckAll,  // "Uncheck All Fields of %1"
  StepEditCriterions,  // "Edit Criterions"
  StepEditGroupingCriterions,  // "Edit Grouping Criterions"
  StepEditColumn,  // "Edit Column %1"
  StepDeleteColumn,  // "Delete Column %1"
  StepEditSorting,  // "Edit Sorting"
  StepDistinct,  // "Select Only Unique Records"
  StepAllRecords,  // "Select All Records"
  StepEditLimit,  // "Edit Limit"
  StepEditSkip,  // "Edit Skip"
  StepGroupByOutputColumns,  // "Group by the Output Columns"
  StepEditSql,  // "Edit SQL"
  StepArrangeTables,  // "Arrange Tables"
  Undo,  // "&Undo"
  Redo,  // "&Redo"

  // Warnings beside the diagram.
  OuterJoinUndone,  // "The condition %1 drops the rows of %2 that have no match, so the join keeps only matching rows."
  MoveIntoJoin,     // "Move it into the join"
  StepMoveIntoJoin,  // "Move %1 into the Join of %2"
};

// The raw text, with its printf-style placeholder where it has one.
QString TextOf(TDVText id);

// A step name with its tables or fields filled in.
QString StepText(TDVText id, const QString& first = QString(), const QString& second = QString());
// "Invalid index = %d " with the index filled in (the trailing blank belongs to the message).
QString InvalidIndexMessage(int index);
// "Invalid table %s in Link control" with the table name filled in (empty when it is missing).
QString InvalidLinkTableMessage(const QString& tableName);
// "Table with alias" + " " + alias + " " + "already exist".
QString AliasExistsMessage(const QString& alias);
// The text of the question before a link is deleted: the question, a line break, and the two
// table names joined by "and".
QString DeleteLinkQuestionMessage(const QString& tableName1, const QString& tableName2);

}  // namespace dravel
