/*
 * Sorts field types into the integer, float and string families and names types for display.
 * TypesFit and GetTypeName both go through TypeFamily. A type in a family is named after its
 * family, and only types outside every family fall to SingleTypeText for a name of their own.
 */
#include "DVFieldList.h"

#include "DVResourceTexts.h"

namespace dravel {

TDVTypeFamily TypeFamily(TDVFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
      return dvtfInteger;
    case ftFloat:
    case ftCurrency:
      return dvtfFloat;
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString:
      return dvtfString;
    // Every other enumerator, and any value outside the enumeration, lands here.
    default:
      return dvtfOther;
  }
}

bool TypesFit(TDVFieldType dragged, TDVFieldType target) {
  const TDVTypeFamily family = TypeFamily(dragged);
  // Example: ftSmallint dragged onto ftLargeint fits, since both are integer, but ftFloat onto
  // ftInteger does not. For dvtfOther only equality counts, so ftDate fits ftDate but not
  // ftDateTime.
  if (family != dvtfOther) return family == TypeFamily(target);
  return dragged == target;
}

namespace {

// The name of a type outside the three families; the families are named before this is asked.
bool SingleTypeText(TDVFieldType type, TDVText& text) {
  switch (type) {
    // ftUnknown belongs to no family, so it reaches this switch and is given the string type's
    // text.
    case ftUnknown:
      text = TDVText::TypeString;
      return true;
    case ftBoolean:
      text = TDVText::TypeBoolean;
      return true;
    case ftBCD:
      text = TDVText::TypeBCD;
      return true;
    case ftDate:
      text = TDVText::TypeDate;
      return true;
    case ftTime:
      text = TDVText::TypeTime;
      return true;
    case ftDateTime:
      text = TDVText::TypeDateTime;
      return true;
    case ftBytes:
      text = TDVText::TypeBytes;
      return true;
    case ftVarBytes:
      text = TDVText::TypeVarBytes;
      return true;
    case ftBlob:
      text = TDVText::TypeBlob;
      return true;
    case ftGraphic:
      text = TDVText::TypeGraphic;
      return true;
    case ftParadoxOle:
      text = TDVText::TypeParadoxOle;
      return true;
    case ftDBaseOle:
      text = TDVText::TypeDBaseOle;
      return true;
    case ftTypedBinary:
      text = TDVText::TypeTypedBinary;
      return true;
    case ftCursor:
      text = TDVText::TypeCursor;
      return true;
    case ftADT:
      text = TDVText::TypeADT;
      return true;
    case ftArray:
      text = TDVText::TypeArray;
      return true;
    case ftReference:
      text = TDVText::TypeReference;
      return true;
    case ftDataSet:
      text = TDVText::TypeDataSet;
      return true;
    case ftOraBlob:
      text = TDVText::TypeOraBlob;
      return true;
    case ftOraClob:
      text = TDVText::TypeOraClob;
      return true;
    case ftVariant:
      text = TDVText::TypeVariant;
      return true;
    case ftInterface:
      text = TDVText::TypeInterface;
      return true;
    case ftIDispatch:
      text = TDVText::TypeIDispatch;
      return true;
    case ftGuid:
      text = TDVText::TypeGuid;
      return true;
    // A value past ftGuid leaves text unset and returns false.
    default:
      return false;
  }
}

}  // namespace

QString GetTypeName(TDVFieldType type) {
  switch (TypeFamily(type)) {
    case dvtfFloat:
      return TextOf(TDVText::TypeFloat);
    case dvtfInteger:
      return TextOf(TDVText::TypeInteger);
    case dvtfString:
      return TextOf(TDVText::TypeString);
    // Breaks out of the switch so that the per-type names below handle it.
    case dvtfOther:
      break;
  }
  TDVText text;
  // text is read only when SingleTypeText returned true, so its unset value is never used; a type
  // with no name gives an empty string.
  return SingleTypeText(type, text) ? TextOf(text) : QString();
}

}  // namespace dravel
