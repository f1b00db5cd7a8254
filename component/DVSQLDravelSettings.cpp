// Saving and loading the component's stored properties through QSettings. A property at its
// default is not written; loading writes what it finds through the properties' own setters, in
// published order, so every write rule (tab height, visible tabs, operators) applies.
#include <QColor>
#include <QMetaEnum>
#include <QSettings>

#include "DVSQLDravel.h"

namespace dravel {

namespace {

struct TPaletteEntry {
  const char* key;
  TDVColor (TDVPalette::*get)() const;
  void (TDVPalette::*set)(TDVColor);
};

// Published order.
const TPaletteEntry kPaletteEntries[] = {
    {"ActiveCondition", &TDVPalette::ActiveCondition, &TDVPalette::SetActiveCondition},
    {"ConditionText", &TDVPalette::ConditionText, &TDVPalette::SetConditionText},
    {"ConditionItemText", &TDVPalette::ConditionItemText, &TDVPalette::SetConditionItemText},
    {"ProcClient", &TDVPalette::ProcClient, &TDVPalette::SetProcClient},
    {"TableClient", &TDVPalette::TableClient, &TDVPalette::SetTableClient},
    {"ItemText", &TDVPalette::ItemText, &TDVPalette::SetItemText},
    {"SelectedItemText", &TDVPalette::SelectedItemText, &TDVPalette::SetSelectedItemText},
    {"ActiveCaption", &TDVPalette::ActiveCaption, &TDVPalette::SetActiveCaption},
    {"InactiveCaption", &TDVPalette::InactiveCaption, &TDVPalette::SetInactiveCaption},
};

const QString kSystemInfo = QStringLiteral("system:InfoBackground");
const QString kSystemButton = QStringLiteral("system:ButtonFace");

// A system colour is kept as the reference it is, so it follows the desktop after loading.
QString ColorText(TDVColor color) {
  if (color.IsSystem()) return color.System() == dvscInfoBackground ? kSystemInfo : kSystemButton;
  return QColor(color.Rgb()).name();
}

bool ColorFromText(const QString& text, TDVColor& color) {
  if (text == kSystemInfo)
    color = TDVColor::FromSystem(dvscInfoBackground);
  else if (text == kSystemButton)
    color = TDVColor::FromSystem(dvscButtonFace);
  else if (const QColor parsed(text); parsed.isValid())
    color = TDVColor::FromColor(parsed);
  else
    return false;
  return true;
}

template <typename E>
QString KeyOf(E value) {
  return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(int(value)));
}

template <typename E>
bool ValueOf(const QVariant& stored, E& value) {
  bool ok = false;
  const int v = QMetaEnum::fromType<E>().keyToValue(stored.toString().toLatin1().constData(), &ok);
  if (ok) value = E(v);
  return ok;
}

template <typename F>
QString KeysOf(F flags) {
  return QString::fromLatin1(QMetaEnum::fromType<F>().valueToKeys(flags.toInt()));
}

// An empty text is the empty set.
template <typename F>
bool FlagsOf(const QVariant& stored, F& flags) {
  const QByteArray keys = stored.toString().toLatin1();
  if (keys.isEmpty()) {
    flags = F();
    return true;
  }
  bool ok = false;
  const int v = QMetaEnum::fromType<F>().keysToValue(keys.constData(), &ok);
  if (ok) flags = F::fromInt(v);
  return ok;
}

const QString kOperatorKeys[] = {QStringLiteral("Caption"), QStringLiteral("Count"),
                                 QStringLiteral("Name"),    QStringLiteral("Relate"),
                                 QStringLiteral("Prefix"),  QStringLiteral("Postfix")};

}  // namespace

void TSQLDravel::saveSettings(QSettings& settings, const QString& group) const {
  settings.beginGroup(group);
  // A key left from an earlier save would come back as a setting that is no longer made.
  settings.remove(QString());
  if (IsAggregatesStored()) settings.setValue("Aggregates", QuotedCommaText(Aggregates()));
  if (IsFunctionsStored()) settings.setValue("Functions", QuotedCommaText(Functions()));
  if (IsKeywordsStored()) settings.setValue("Keywords", QuotedCommaText(Keywords()));

  const QVariantList operators = OperatorList();
  settings.beginWriteArray("Operators", operators.size());
  for (int i = 0; i < operators.size(); ++i) {
    settings.setArrayIndex(i);
    const QVariantMap op = operators[i].toMap();
    for (const QString& key : kOperatorKeys) settings.setValue(key, op.value(key));
  }
  settings.endArray();

  if (IsOptionsStored()) settings.setValue("Options", KeysOf(OptionFlags()));
  for (const TPaletteEntry& entry : kPaletteEntries) {
    const TDVColor color = (Palette().*entry.get)();
    if (color != (DefaultPalette().*entry.get)())
      settings.setValue(QStringLiteral("Palette/") + entry.key, ColorText(color));
  }
  if (IsQuoteIdentifiersStored()) settings.setValue("QuoteIdentifiers", QuoteIdentifiers());
  if (IsScriptFormatFunctionsFormatStored())
    settings.setValue("ScriptFormat/FunctionsFormat", KeyOf(ScriptFormatFunctionsFormat()));
  if (IsScriptFormatKeywordsFormatStored())
    settings.setValue("ScriptFormat/KeywordsFormat", KeyOf(ScriptFormatKeywordsFormat()));
  if (IsStyleButtonStyleStored()) settings.setValue("Style/ButtonStyle", KeyOf(StyleButtonStyle()));
  if (IsStyleObjectStyleFlatStored())
    settings.setValue("Style/ObjectStyle/Flat", StyleObjectStyleFlat());
  if (IsStyleObjectStyleFlatButtonsStored())
    settings.setValue("Style/ObjectStyle/FlatButtons", StyleObjectStyleFlatButtons());
  if (IsStyleObjectStyleBorderKindStored())
    settings.setValue("Style/ObjectStyle/BorderKind", KeyOf(StyleObjectStyleBorderKind()));
  if (IsTabHeightStored()) settings.setValue("TabHeight", TabHeight());
  if (IsVisibleTabsStored()) settings.setValue("VisibleTabs", KeysOf(VisibleTabFlags()));
  settings.endGroup();
}

void TSQLDravel::loadSettings(QSettings& settings, const QString& group) {
  settings.beginGroup(group);
  if (settings.contains("Aggregates"))
    setAggregates(SplitCommaText(settings.value("Aggregates").toString()));
  if (settings.contains("Functions"))
    setFunctions(SplitCommaText(settings.value("Functions").toString()));
  if (settings.contains("Keywords"))
    setKeywords(SplitCommaText(settings.value("Keywords").toString()));

  if (settings.contains("Operators/size")) {
    QVariantList operators;
    const int count = settings.beginReadArray("Operators");
    for (int i = 0; i < count; ++i) {
      settings.setArrayIndex(i);
      QVariantMap op;
      for (const QString& key : kOperatorKeys)
        if (settings.contains(key)) op.insert(key, settings.value(key));
      operators << op;
    }
    settings.endArray();
    setOperators(operators);
  }

  TDVOptionFlags options;
  if (settings.contains("Options") && FlagsOf(settings.value("Options"), options))
    setOptions(options);
  for (const TPaletteEntry& entry : kPaletteEntries) {
    TDVColor color;
    const QString key = QStringLiteral("Palette/") + entry.key;
    if (settings.contains(key) && ColorFromText(settings.value(key).toString(), color))
      (Palette().*entry.set)(color);
  }
  if (settings.contains("QuoteIdentifiers"))
    setQuoteIdentifiers(settings.value("QuoteIdentifiers").toBool());
  TDVFormatModeValue mode;
  if (ValueOf(settings.value("ScriptFormat/FunctionsFormat"), mode))
    setScriptFormatFunctionsFormat(mode);
  if (ValueOf(settings.value("ScriptFormat/KeywordsFormat"), mode))
    setScriptFormatKeywordsFormat(mode);
  TDVButtonStyleValue buttonStyle;
  if (ValueOf(settings.value("Style/ButtonStyle"), buttonStyle)) setStyleButtonStyle(buttonStyle);
  if (settings.contains("Style/ObjectStyle/Flat"))
    setStyleObjectStyleFlat(settings.value("Style/ObjectStyle/Flat").toBool());
  if (settings.contains("Style/ObjectStyle/FlatButtons"))
    setStyleObjectStyleFlatButtons(settings.value("Style/ObjectStyle/FlatButtons").toBool());
  TDVBorderKindValue borderKind;
  if (ValueOf(settings.value("Style/ObjectStyle/BorderKind"), borderKind))
    setStyleObjectStyleBorderKind(borderKind);
  if (settings.contains("TabHeight")) setTabHeight(settings.value("TabHeight").toInt());
  TDVVisibleTabFlags tabs;
  if (settings.contains("VisibleTabs") && FlagsOf(settings.value("VisibleTabs"), tabs))
    setVisibleTabs(tabs);
  settings.endGroup();
}

}  // namespace dravel
