// Whole-tree work on the rows: building them from the model, swapping the operator collection
// underneath them, and carrying a renamed table into their texts.
#include "DVCriterionRows.h"

namespace dravel {

namespace {

std::vector<std::string> ValueTexts(const TDVCriterion& c, const TDVWordList* aggregates) {
  std::vector<std::string> texts;
  const TDVFunctionDefs& nodes = c.Values();
  for (int i = 0; i < nodes.Count(); ++i) {
    const TDVFunctionDef* node = nodes.Items(i);
    if (aggregates && aggregates->Contains(node->Text())) {
      for (int j = 0; j < node->Args().Count(); ++j)
        texts.push_back(node->Args().Items(j)->GetSQL());
    } else {
      texts.push_back(node->GetSQL());
    }
  }
  return texts;
}

// A list read from text (IN (1, 2, 3)) has one node per entry; the row shows it as one value.
void JoinListValues(const TDVOperator* op, std::vector<std::string>& texts) {
  if (!op || !op->IsList() || texts.size() < 2) return;
  std::string joined = texts[0];
  for (size_t i = 1; i < texts.size(); ++i) joined += ", " + texts[i];
  texts.assign(1, joined);
}

template <typename F>
void ForEachRowUnder(TDVCriterionRow& row, F&& f) {
  f(row);
  for (int i = 0; i < row.Rows().Count(); ++i) ForEachRowUnder(*row.Rows().Items(i), f);
}

}  // namespace

void BuildRows(TDVCriterionRows& rows, const TDVCriterions& criterions, bool having) {
  TDVSelectParser* parser = rows.Panel()->Parser();
  for (int i = 0; i < criterions.Count(); ++i) {
    TDVCriterion* c = criterions.Items(i);
    TDVCriterionRow* row = rows.Add();
    if (c->Criterions().Count() > 0) {
      row->SetGroupCaption(GroupKindCaption(c->Criterions().GroupKind));
      BuildRows(row->Rows(), c->Criterions(), having);
    } else {
      const TDVWordList* aggregates = having && parser ? &parser->Aggregates() : nullptr;
      const TDVFunctionDef& expression = c->Expression();
      if (aggregates && aggregates->Contains(expression.Text())) {
        row->SetLeftAggregate(expression.Text());
        if (expression.Args().Count() > 0) row->SetFieldText(expression.Args().Items(0)->Text());
      } else {
        row->SetFieldText(expression.GetSQL());
      }
      // A comparison the designer does not offer (IS, GLOB, ILIKE ...) keeps its own operator.
      row->SetOperator(parser ? FindConditionOperator(*parser, c->OperatorName) : nullptr);
      if (aggregates && c->Values().Count() > 0 &&
          aggregates->Contains(c->Values().Items(0)->Text()))
        row->SetRightAggregate(c->Values().Items(0)->Text());
      std::vector<std::string> texts = ValueTexts(*c, aggregates);
      JoinListValues(row->Operator(), texts);
      row->SetValues(std::move(texts));
    }
    row->SetCriterion(c);
    row->SetExpanded(true);
  }
}

void ForgetOperators(TDVCriterionRow& row) {
  ForEachRowUnder(row, [](TDVCriterionRow& r) {
    if (!r.IsGroup())
      r.Button(dvbOperator)->Caption = r.Operator() ? r.Operator()->Name : std::string();
  });
  ForEachRowUnder(row, [](TDVCriterionRow& r) { r.SetOperator(nullptr); });
}

void RestoreOperators(TDVCriterionRow& row) {
  TDVSelectParser* parser = row.Panel()->Parser();
  if (!parser) return;
  TDVOperators& operators = parser->Operators();
  ForEachRowUnder(row, [&operators](TDVCriterionRow& r) {
    if (r.IsGroup()) return;
    // The operator of the same name, else the first one. Going straight to it keeps the values
    // that a detour over an operator with fewer values would drop.
    const std::string& name = r.Button(dvbOperator)->Caption;
    const TDVOperator* op = operators.FindByName(name);
    if (!op) op = StatementOperators().FindByName(name);
    if (!op && operators.Count() > 0) op = operators.Items(0);
    r.SetOperator(op);
    r.Layout(r.Indent());
  });
}

void RenameInRows(TDVCriterionRow& row, const std::string& newName, const std::string& oldName) {
  ForEachRowUnder(row, [&](TDVCriterionRow& r) {
    if (r.IsGroup()) return;
    bool changed = false;
    const std::string field = ReplaceQualifier(r.FieldText(), oldName, newName);
    if (field != r.FieldText()) {
      r.SetFieldText(field);
      changed = true;
    }
    for (int i = 0; i < static_cast<int>(r.Values().size()); ++i) {
      const std::string value = ReplaceQualifier(r.Values()[i], oldName, newName);
      if (value == r.Values()[i]) continue;
      r.SetValueText(i, value);
      changed = true;
    }
    if (changed) r.Layout(r.Indent());
  });
}

}  // namespace dravel
