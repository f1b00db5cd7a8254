// The designer component as a host places it: every setting a host (or Qt Designer) configures
// is a property here, with its default and the rule that says when it is saved.
//
// The Qt-facing accessors follow the names Qt's form compiler calls (set + property name);
// the C++ ones (SetVisibleTabs, SetOperators ...) take the designer's own types.
#pragma once

#include <QColor>
#include <QStringList>
#include <QVariantList>

#include "DVCustomDravel.h"

class QSettings;

namespace dravel {

// An item with a blank, a comma or a double quote goes in double quotes, inner quotes doubled;
// the items are joined by commas.
QString QuotedCommaText(const QStringList& items);
// The items of a text written by QuotedCommaText.
QStringList SplitCommaText(const QString& text);

// Declares the accessors of one flattened palette colour property.
#define DRAVEL_PALETTE_COLOR(Name)                                \
  QColor Palette##Name() const {                                  \
    return Palette().Name().resolve(palette());                   \
  }                                                               \
  void setPalette##Name(const QColor& c) {                        \
    if (c.isValid()) Palette().Set##Name(TDVColor::FromColor(c)); \
  }                                                               \
  void resetPalette##Name() {                                     \
    Palette().Set##Name(DefaultPalette().Name());                 \
  }                                                               \
  bool IsPalette##Name##Stored() const {                          \
    return Palette().Name() != DefaultPalette().Name();           \
  }

// Qt 6 takes only true or false for a property's STORED attribute, so the rule that says when
// a property is saved is its IsXStored function; saveSettings and IsPropertyStored follow it.
class TSQLDravel : public TCustomDravel {
  Q_OBJECT
  Q_PROPERTY(QString About READ About WRITE setAbout STORED false)
  Q_PROPERTY(QStringList Aggregates READ Aggregates WRITE setAggregates RESET resetAggregates)
  Q_PROPERTY(QStringList Functions READ Functions WRITE setFunctions RESET resetFunctions)
  Q_PROPERTY(QStringList Keywords READ Keywords WRITE setKeywords RESET resetKeywords)
  // Not editable in Designer's property editor; set from code or saved settings.
  Q_PROPERTY(QVariantList Operators READ OperatorList WRITE setOperators DESIGNABLE false)
  Q_PROPERTY(TDVOptionFlags Options READ OptionFlags WRITE setOptions RESET resetOptions)
  Q_PROPERTY(QColor PaletteActiveCondition READ PaletteActiveCondition WRITE
                 setPaletteActiveCondition RESET resetPaletteActiveCondition)
  Q_PROPERTY(QColor PaletteConditionText READ PaletteConditionText WRITE setPaletteConditionText
                 RESET resetPaletteConditionText)
  Q_PROPERTY(QColor PaletteConditionItemText READ PaletteConditionItemText WRITE
                 setPaletteConditionItemText RESET resetPaletteConditionItemText)
  Q_PROPERTY(QColor PaletteProcClient READ PaletteProcClient WRITE setPaletteProcClient RESET
                 resetPaletteProcClient)
  Q_PROPERTY(QColor PaletteTableClient READ PaletteTableClient WRITE setPaletteTableClient RESET
                 resetPaletteTableClient)
  Q_PROPERTY(QColor PaletteItemText READ PaletteItemText WRITE setPaletteItemText RESET
                 resetPaletteItemText)
  Q_PROPERTY(QColor PaletteSelectedItemText READ PaletteSelectedItemText WRITE
                 setPaletteSelectedItemText RESET resetPaletteSelectedItemText)
  Q_PROPERTY(QColor PaletteActiveCaption READ PaletteActiveCaption WRITE setPaletteActiveCaption
                 RESET resetPaletteActiveCaption)
  Q_PROPERTY(QColor PaletteInactiveCaption READ PaletteInactiveCaption WRITE
                 setPaletteInactiveCaption RESET resetPaletteInactiveCaption)
  Q_PROPERTY(bool QuoteIdentifiers READ QuoteIdentifiers WRITE setQuoteIdentifiers RESET
                 resetQuoteIdentifiers)
  Q_PROPERTY(TDVFormatModeValue ScriptFormatFunctionsFormat READ ScriptFormatFunctionsFormat WRITE
                 setScriptFormatFunctionsFormat RESET resetScriptFormatFunctionsFormat)
  Q_PROPERTY(TDVFormatModeValue ScriptFormatKeywordsFormat READ ScriptFormatKeywordsFormat WRITE
                 setScriptFormatKeywordsFormat RESET resetScriptFormatKeywordsFormat)
  Q_PROPERTY(TDVButtonStyleValue StyleButtonStyle READ StyleButtonStyle WRITE setStyleButtonStyle
                 RESET resetStyleButtonStyle)
  Q_PROPERTY(bool StyleObjectStyleFlat READ StyleObjectStyleFlat WRITE setStyleObjectStyleFlat RESET
                 resetStyleObjectStyleFlat)
  Q_PROPERTY(bool StyleObjectStyleFlatButtons READ StyleObjectStyleFlatButtons WRITE
                 setStyleObjectStyleFlatButtons RESET resetStyleObjectStyleFlatButtons)
  Q_PROPERTY(TDVBorderKindValue StyleObjectStyleBorderKind READ StyleObjectStyleBorderKind WRITE
                 setStyleObjectStyleBorderKind RESET resetStyleObjectStyleBorderKind)
  Q_PROPERTY(int TabHeight READ TabHeight WRITE setTabHeight)
  // The number of steps Undo can take back; 0 keeps every step.
  Q_PROPERTY(int UndoLimit READ UndoLimit WRITE SetUndoLimit)
  Q_PROPERTY(TDVVisibleTabFlags VisibleTabs READ VisibleTabFlags WRITE setVisibleTabs RESET
                 resetVisibleTabs)
  Q_PROPERTY(QString _Version READ Version WRITE set_Version STORED false)

 public:
  // The option and tab sets as Designer shows them: member n is bit n, as in TDVOptions and
  // TDVVisibleTabs, so a flag value is the set's byte.
  enum TDVOptionFlag {
    dvoRowSelect = 0x1,
    dvoDragFieldName = 0x2,
    dvoHideSelection = 0x4,
    dvoShowFieldTypes = 0x8,
  };
  Q_DECLARE_FLAGS(TDVOptionFlags, TDVOptionFlag)
  Q_FLAG(TDVOptionFlags)
  enum TDVVisibleTabFlag {
    dvtCriterions = 0x1,
    dvtSelection = 0x2,
    dvtGroupCriterions = 0x4,
    dvtSorting = 0x8,
  };
  Q_DECLARE_FLAGS(TDVVisibleTabFlags, TDVVisibleTabFlag)
  Q_FLAG(TDVVisibleTabFlags)
  // The same values as TDVButtonStyle, TDVBorderKind and TDVFormatMode.
  enum TDVButtonStyleValue { dvsFlat, dvs3DLook, dvsRaise };
  Q_ENUM(TDVButtonStyleValue)
  enum TDVBorderKindValue { dvkBump, dvkEtched, dvkRaised, dvkSunken };
  Q_ENUM(TDVBorderKindValue)
  enum TDVFormatModeValue { dvfmAsIs, dvfmUpperCase, dvfmLowerCase, dvfmFirstUpper };
  Q_ENUM(TDVFormatModeValue)

  static constexpr int kDefaultTabHeight = 170;

  explicit TSQLDravel(QWidget* parent = nullptr, bool designMode = false);

  // About and _Version: fixed texts; writes are ignored.
  QString About() const { return QString(); }
  void setAbout(const QString&) {}
  QString Version() const { return QStringLiteral("2.01"); }
  void set_Version(const QString&) {}

  // The parser's aggregate list and the scanner's function and keyword lists. A write copies
  // the lines in their order; the list is saved unless its comma text equals that of the sorted
  // default list.
  QStringList Aggregates() const;
  void setAggregates(const QStringList& items);
  void resetAggregates();
  bool IsAggregatesStored() const;
  QStringList Functions() const;
  void setFunctions(const QStringList& items);
  void resetFunctions();
  bool IsFunctionsStored() const;
  QStringList Keywords() const;
  void setKeywords(const QStringList& items);
  void resetKeywords();
  bool IsKeywordsStored() const;

  // The parser's operators, always saved. Writing another collection replaces them by copies,
  // bracketed by OperatorsChanging and OperatorsChanged.
  const TDVOperators& Operators() const { return Parser().Operators(); }
  void SetOperators(const TDVOperators& operators);
  // One map per operator with the keys Caption, Count, Name, Relate, Prefix and Postfix.
  QVariantList OperatorList() const;
  void setOperators(const QVariantList& operators);

  TDVOptionFlags OptionFlags() const;
  void setOptions(TDVOptionFlags flags);
  void resetOptions();
  bool IsOptionsStored() const { return Options() != DefaultOptions(); }

  // Palette and style: the given object's values are copied into the component's own.
  void SetPalette(const TDVPalette& palette);
  static const TDVPalette& DefaultPalette();
  DRAVEL_PALETTE_COLOR(ActiveCondition)
  DRAVEL_PALETTE_COLOR(ConditionText)
  DRAVEL_PALETTE_COLOR(ConditionItemText)
  DRAVEL_PALETTE_COLOR(ProcClient)
  DRAVEL_PALETTE_COLOR(TableClient)
  DRAVEL_PALETTE_COLOR(ItemText)
  DRAVEL_PALETTE_COLOR(SelectedItemText)
  DRAVEL_PALETTE_COLOR(ActiveCaption)
  DRAVEL_PALETTE_COLOR(InactiveCaption)

  bool QuoteIdentifiers() const { return Parser().Scanner()->QuoteIdentifiers; }
  void setQuoteIdentifiers(bool value) { Parser().Scanner()->QuoteIdentifiers = value; }
  void resetQuoteIdentifiers() { setQuoteIdentifiers(true); }
  bool IsQuoteIdentifiersStored() const { return !QuoteIdentifiers(); }
  // The SQL the host's database speaks: how names without quotes fold, which need quotes.
  TDVDialect Dialect() const { return Parser().Dialect(); }
  void setDialect(TDVDialect dialect) { Parser().SetDialect(dialect); }

  const TDVScriptFormat& ScriptFormat() const { return *Parser().ScriptFormat(); }
  void SetScriptFormat(const TDVScriptFormat& format) { Parser().SetScriptFormat(format); }
  TDVFormatModeValue ScriptFormatFunctionsFormat() const;
  void setScriptFormatFunctionsFormat(TDVFormatModeValue mode);
  void resetScriptFormatFunctionsFormat() { setScriptFormatFunctionsFormat(dvfmAsIs); }
  bool IsScriptFormatFunctionsFormatStored() const;
  TDVFormatModeValue ScriptFormatKeywordsFormat() const;
  void setScriptFormatKeywordsFormat(TDVFormatModeValue mode);
  void resetScriptFormatKeywordsFormat() { setScriptFormatKeywordsFormat(dvfmAsIs); }
  bool IsScriptFormatKeywordsFormatStored() const;

  void SetStyle(const TDVStyle& style);
  static const TDVStyle& DefaultStyle();
  TDVButtonStyleValue StyleButtonStyle() const;
  void setStyleButtonStyle(TDVButtonStyleValue value);
  void resetStyleButtonStyle();
  bool IsStyleButtonStyleStored() const;
  bool StyleObjectStyleFlat() const { return Style().ObjectStyle().Flat(); }
  void setStyleObjectStyleFlat(bool value) { Style().ObjectStyle().SetFlat(value); }
  void resetStyleObjectStyleFlat();
  bool IsStyleObjectStyleFlatStored() const;
  bool StyleObjectStyleFlatButtons() const { return Style().ObjectStyle().FlatButtons(); }
  void setStyleObjectStyleFlatButtons(bool value) { Style().ObjectStyle().SetFlatButtons(value); }
  void resetStyleObjectStyleFlatButtons();
  bool IsStyleObjectStyleFlatButtonsStored() const;
  TDVBorderKindValue StyleObjectStyleBorderKind() const;
  void setStyleObjectStyleBorderKind(TDVBorderKindValue value);
  void resetStyleObjectStyleBorderKind();
  bool IsStyleObjectStyleBorderKindStored() const;

  // The height of the tab area, as the user may have dragged it. A write is taken only when it
  // is above 170 and differs from the current height.
  int TabHeight() const;
  void setTabHeight(int height);
  bool IsTabHeightStored() const { return TabHeight() != kDefaultTabHeight; }
  bool IsUndoLimitStored() const { return UndoLimit() != kDefaultUndoLimit; }
  // More steps than this would keep more memory than a history is worth.
  static constexpr int kMaxUndoLimit = 100000;

  // Which tabs show; the active page stays when its tab shows, else the next shown one takes
  // over. No tabs hide the tab area and its splitter handle.
  TDVVisibleTabs VisibleTabs() const { return visibleTabs_; }
  void SetVisibleTabs(TDVVisibleTabs tabs);
  TDVVisibleTabFlags VisibleTabFlags() const;
  void setVisibleTabs(TDVVisibleTabFlags flags);
  void resetVisibleTabs() { SetVisibleTabs(DefaultVisibleTabs()); }
  bool IsVisibleTabsStored() const { return visibleTabs_ != DefaultVisibleTabs(); }
  // The index of the page that is showing; -1 when no tab shows.
  int ActivePageIndex() const;

  // The parser's error event.
  const TDVParserErrorEvent& OnParserError() const { return Parser().OnParserError; }
  void SetOnParserError(TDVParserErrorEvent handler) {
    Parser().OnParserError = std::move(handler);
  }

  // The saving rule of a published property by its name: false for a property at its default,
  // for About and _Version, and for names that are not published; Operators always.
  Q_INVOKABLE bool IsPropertyStored(const QString& name) const;

  // Writes the stored properties (those not at their defaults, and the operators) into the
  // group, which is emptied first; loadSettings writes back what it finds, through the same
  // setters, like a form being read: a property missing from the group keeps its value. A value
  // that cannot be used (not a colour, a boolean other than true/false/1/0, a number out of its
  // range, more than a few hundred operators) keeps the property's value too and gives a line
  // of the returned list, for the host to show.
  void saveSettings(QSettings& settings, const QString& group) const;
  QStringList loadSettings(QSettings& settings, const QString& group);
  // A stored boolean as loadSettings reads one: true, false, 1 or 0 (any letter case); false
  // for anything else, which leaves value alone.
  static bool BoolSetting(const QVariant& stored, bool& value);
  // The line that names a stored value loadSettings (or a host) could not use.
  static QString BadSettingText(const QString& key, const QVariant& stored);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int tabHeight_ = kDefaultTabHeight;
  TDVVisibleTabs visibleTabs_ = DefaultVisibleTabs();
};

#undef DRAVEL_PALETTE_COLOR

Q_DECLARE_OPERATORS_FOR_FLAGS(TSQLDravel::TDVOptionFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSQLDravel::TDVVisibleTabFlags)

}  // namespace dravel
