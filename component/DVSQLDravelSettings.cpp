// Saving and loading the component's stored properties through QSettings. A property at its
// default is not written; loading writes what it finds through the properties' own setters, in
// published order, so every write rule (tab height, visible tabs, operators) applies.
#include <QColor>
#include <QMetaEnum>
#include <QSettings>

#include "DVSQLDravel.h"

namespace dravel {

namespace {

// Pairs a settings key with the palette's getter and setter, so save and load can walk all nine
// colours in one loop.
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

// The texts that stand for the two system colours; ColorText writes them and ColorFromText matches
// them exactly.
const QString kSystemInfo = QStringLiteral("system:InfoBackground");
const QString kSystemButton = QStringLiteral("system:ButtonFace");

// A system colour is kept as the reference it is, so it follows the desktop after loading.
QString ColorText(TDVColor color) {
  // Any system colour that is not dvscInfoBackground is written as the ButtonFace text. An RGB
  // colour is written as #rrggbb by QColor::name.
  if (color.IsSystem()) return color.System() == dvscInfoBackground ? kSystemInfo : kSystemButton;
  return QColor(color.Rgb()).name();
}

// The system texts are checked first; otherwise anything QColor accepts, such as #rrggbb or a
// colour name, is taken. On false, color is left unchanged.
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
  // Turns an enum value into its key through Q_ENUM, so dvfmUpperCase is written as
  // "dvfmUpperCase".
  return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(int(value)));
}

template <typename E>
bool ValueOf(const QVariant& stored, E& value) {
  bool ok = false;
  // An unknown key sets ok to false, which leaves value untouched.
  const int v = QMetaEnum::fromType<E>().keyToValue(stored.toString().toLatin1().constData(), &ok);
  if (ok) value = E(v);
  return ok;
}

template <typename F>
QString KeysOf(F flags) {
  // Writes a flag set as its keys joined by '|', for example "dvoRowSelect|dvoShowFieldTypes".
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
  // keysToValue accepts the '|'-joined form that KeysOf writes; any unknown key fails the whole
  // value.
  const int v = QMetaEnum::fromType<F>().keysToValue(keys.constData(), &ok);
  if (ok) flags = F::fromInt(v);
  return ok;
}

// The six keys of OperatorList's maps, in the order each array entry is written and read.
const QString kOperatorKeys[] = {QStringLiteral("Caption"), QStringLiteral("Count"),
                                 QStringLiteral("Name"),    QStringLiteral("Relate"),
                                 QStringLiteral("Prefix"),  QStringLiteral("Postfix")};

// A settings file is outside input: a damaged or hostile number must not make the component
// build millions of operators or write millions of values per condition.
constexpr int kMaxOperators = 256;
// The upper bound, inclusive, of an operator's stored Count.
constexpr int kMaxOperatorValues = 16;

// Reads the settings of one group, noting each value it cannot take.
class TSettingsReader {
 public:
  // Keeps references only, so both the settings and the problem list must outlive the reader. Keys
  // are resolved relative to whatever group and array index the settings currently have.
  TSettingsReader(QSettings& settings, QStringList& problems)
      : settings_(settings), problems_(problems) {}

  bool Has(const QString& key) const { return settings_.contains(key); }
  QVariant Value(const QString& key) const { return settings_.value(key); }

  // Only true, false, 1 and 0: "maybe" is not true.
  bool Bool(const QString& key, bool& value) {
    if (!Has(key)) return false;
    // Returns true only when a usable value was written to value. A bad value is recorded by Bad,
    // which returns false, so the caller skips the setter.
    return TSQLDravel::BoolSetting(Value(key), value) || Bad(key);
  }

  // The text is trimmed and parsed as a 64-bit number, and both bounds are inclusive. Example: "
  // 42 " is taken; "70000000000" parses but is out of range, so it is recorded as bad.
  bool Int(const QString& key, int low, int high, int& value) {
    if (!Has(key)) return false;
    bool ok = false;
    const qlonglong v = Value(key).toString().trimmed().toLongLong(&ok);
    if (!ok || v < low || v > high) return Bad(key);
    value = static_cast<int>(v);
    return true;
  }

  // A value read by a parser of its own (colour, enumeration, flags).
  template <typename T, typename Read>
  bool Parsed(const QString& key, T& value, Read read) {
    if (!Has(key)) return false;
    // A parser's false becomes a problem line, and the caller's variable keeps whatever the parser
    // left in it.
    return read(Value(key), value) || Bad(key);
  }

  bool Bad(const QString& key) {
    // The group path is prefixed so the line names the whole key, for example group Dravel and key
    // TabHeight give Dravel/TabHeight.
    const QString prefix = settings_.group().isEmpty() ? QString() : settings_.group() + '/';
    problems_ << TSQLDravel::BadSettingText(prefix + key, Value(key));
    return false;
  }

 private:
  QSettings& settings_;
  QStringList& problems_;
};

}  // namespace

// Every key of the group is removed first, then each property is written only if its stored rule
// says so.
void TSQLDravel::saveSettings(QSettings& settings, const QString& group) const {
  settings.beginGroup(group);
  // A key left from an earlier save would come back as a setting that is no longer made.
  settings.remove(QString());
  if (IsAggregatesStored()) settings.setValue("Aggregates", QuotedCommaText(Aggregates()));
  if (IsFunctionsStored()) settings.setValue("Functions", QuotedCommaText(Functions()));
  if (IsKeywordsStored()) settings.setValue("Keywords", QuotedCommaText(Keywords()));

  // Operators are always written. beginWriteArray records the size as Operators/size, the key
  // loadSettings checks against its bounds.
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
    // Each colour is compared with the default palette directly, the same test as the IsPalette
    // stored rules.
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
  // TabHeight reads the live height while the tab area shows, and the last remembered height
  // otherwise.
  if (IsTabHeightStored()) settings.setValue("TabHeight", TabHeight());
  if (IsVisibleTabsStored()) settings.setValue("VisibleTabs", KeysOf(VisibleTabFlags()));
  // UndoLimit is written whenever it differs from kDefaultUndoLimit, and loadSettings reads it
  // back within 0 to kMaxUndoLimit.
  if (IsUndoLimitStored()) settings.setValue("UndoLimit", UndoLimit());
  settings.endGroup();
}

bool TSQLDravel::BoolSetting(const QVariant& stored, bool& value) {
  // The text is trimmed and lower-cased, so " TRUE " is true. "yes" returns false and leaves value
  // unchanged.
  const QString text = stored.toString().trimmed().toLower();
  if (text == QLatin1String("true") || text == QLatin1String("1"))
    value = true;
  else if (text == QLatin1String("false") || text == QLatin1String("0"))
    value = false;
  else
    return false;
  return true;
}

QString TSQLDravel::BadSettingText(const QString& key, const QVariant& stored) {
  // The stored text is cut to its first 40 characters, so a long value still fits one line.
  return QStringLiteral("The setting %1 has a value that cannot be used (\"%2\"); its default is "
                        "kept.")
      .arg(key, stored.toString().left(40));
}

// Setters run in published order; each key that is present but unusable adds one line to the
// returned list instead of stopping the load.
QStringList TSQLDravel::loadSettings(QSettings& settings, const QString& group) {
  QStringList problems;
  settings.beginGroup(group);
  TSettingsReader read(settings, problems);
  // A list is replaced only when its key exists; an empty text gives an empty list.
  if (read.Has("Aggregates")) setAggregates(SplitCommaText(read.Value("Aggregates").toString()));
  if (read.Has("Functions")) setFunctions(SplitCommaText(read.Value("Functions").toString()));
  if (read.Has("Keywords")) setKeywords(SplitCommaText(read.Value("Keywords").toString()));

  int count = 0;
  // A size outside 0 to 256 is recorded as a problem and leaves the operators unchanged; a missing
  // size reads nothing at all.
  if (read.Int("Operators/size", 0, kMaxOperators, count)) {
    QVariantList operators;
    bool whole = true;
    settings.beginReadArray("Operators");
    // The loop stops at the first operator whose Count is bad, and whole then blocks setOperators.
    for (int i = 0; i < count && whole; ++i) {
      settings.setArrayIndex(i);
      QVariantMap op;
      for (const QString& key : kOperatorKeys)
        if (read.Has(key)) op.insert(key, read.Value(key));
      int values = 1;
      if (read.Has("Count")) {
        whole = read.Int("Count", 0, kMaxOperatorValues, values);
        op.insert("Count", values);
      }
      operators << op;
    }
    settings.endArray();
    // A damaged entry leaves all the operators as they were: half a list would lose the rest.
    if (whole) setOperators(operators);
  }

  TDVOptionFlags options;
  // A text with any unknown flag key is a problem, and the options stay as they were.
  if (read.Parsed("Options", options, FlagsOf<TDVOptionFlags>)) setOptions(options);
  for (const TPaletteEntry& entry : kPaletteEntries) {
    TDVColor color;
    const QString key = QStringLiteral("Palette/") + entry.key;
    if (read.Parsed(key, color, [](const QVariant& v, TDVColor& c) {
          return ColorFromText(v.toString(), c);
        }))
      (Palette().*entry.set)(color);
  }
  bool on = false;
  // The same variable serves all three booleans; each setter runs only after a successful read.
  if (read.Bool("QuoteIdentifiers", on)) setQuoteIdentifiers(on);
  TDVFormatModeValue mode;
  if (read.Parsed("ScriptFormat/FunctionsFormat", mode, ValueOf<TDVFormatModeValue>))
    setScriptFormatFunctionsFormat(mode);
  if (read.Parsed("ScriptFormat/KeywordsFormat", mode, ValueOf<TDVFormatModeValue>))
    setScriptFormatKeywordsFormat(mode);
  TDVButtonStyleValue buttonStyle;
  if (read.Parsed("Style/ButtonStyle", buttonStyle, ValueOf<TDVButtonStyleValue>))
    setStyleButtonStyle(buttonStyle);
  if (read.Bool("Style/ObjectStyle/Flat", on)) setStyleObjectStyleFlat(on);
  if (read.Bool("Style/ObjectStyle/FlatButtons", on)) setStyleObjectStyleFlatButtons(on);
  TDVBorderKindValue borderKind;
  if (read.Parsed("Style/ObjectStyle/BorderKind", borderKind, ValueOf<TDVBorderKindValue>))
    setStyleObjectStyleBorderKind(borderKind);
  // The tab area can never be taller than a screen is.
  int height = 0;
  // After the range check, setTabHeight applies its own rule: for example, 150 passes here but is
  // ignored there, being no more than 170.
  if (read.Int("TabHeight", 0, 100000, height)) setTabHeight(height);
  TDVVisibleTabFlags tabs;
  // Goes through SetVisibleTabs, so the active page and the splitter handle follow the loaded set.
  if (read.Parsed("VisibleTabs", tabs, FlagsOf<TDVVisibleTabFlags>)) setVisibleTabs(tabs);
  int undoLimit = 0;
  if (read.Int("UndoLimit", 0, kMaxUndoLimit, undoLimit)) SetUndoLimit(undoLimit);
  settings.endGroup();
  // The list is empty when every key present could be used.
  return problems;
}

}  // namespace dravel
