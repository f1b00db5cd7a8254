/*
 * Binds the designer component's settings to Qt properties. Each published property has a getter
 * and setter that reach into the parser, the scanner, the palette, the style or the page control,
 * plus a reset to its default and an IsXStored rule that compares the current value with that
 * default. Word lists travel as QStringList and are judged against the sorted default in comma
 * text. Operators travel as a list of maps that is rebuilt into a TDVOperators copy. The tab
 * area's height is followed through an event filter on the page control, and tab visibility is
 * applied to the page control and the splitter together.
 */
#include "DVSQLDravel.h"

#include <QEvent>
#include <QHash>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <algorithm>

#include "DVLinkProp.h"
#include "DVQtText.h"

namespace dravel {

// The property enums are cast straight to and from the designer's own enums, for example
// TDVButtonStyle(value). If either side is renumbered, the build stops here instead of silently
// mapping one style onto another.
static_assert(int(TSQLDravel::dvsFlat) == int(dravel::dvsFlat) &&
                  int(TSQLDravel::dvs3DLook) == int(dravel::dvs3DLook) &&
                  int(TSQLDravel::dvsRaise) == int(dravel::dvsRaise),
              "button styles keep their values");
static_assert(int(TSQLDravel::dvkBump) == int(dravel::dvkBump) &&
                  int(TSQLDravel::dvkSunken) == int(dravel::dvkSunken),
              "border kinds keep their values");
static_assert(int(TSQLDravel::dvfmAsIs) == int(dravel::dvfmAsIs) &&
                  int(TSQLDravel::dvfmFirstUpper) == int(dravel::dvfmFirstUpper),
              "format modes keep their values");
// OptionFlags and VisibleTabFlags move a set through its byte, which holds member n at bit n. So
// dvoShowFieldTypes, flag 0x8, must be member 3 of the set.
static_assert(int(TSQLDravel::dvoShowFieldTypes) == 1 << dravel::dvoShowFieldTypes &&
                  int(TSQLDravel::dvtSorting) == 1 << dravel::dvtSorting,
              "flag n is bit n of the set");

namespace {

// Copies the items in their stored order, converting each from std::string.
QStringList ToStrings(const TDVWordList& list) {
  QStringList items;
  for (const std::string& item : list.Items()) items << FromStd(item);
  return items;
}

// Hands the lines to SetItems in the given order; nothing is sorted here, so the caller's order is
// what the list keeps.
void CopyLines(TDVWordList& list, const QStringList& items) {
  std::vector<std::string> lines;
  for (const QString& item : items) lines.push_back(item.toStdString());
  list.SetItems(std::move(lines));
}

// The default list as it stands after loading: split, then sorted with the lists' own order.
QStringList SortedDefault(const std::string& commaText) {
  // The default is parsed in a fresh list, so the component's live list is never touched by this
  // comparison.
  TDVWordList list;
  list.SetCommaText(commaText);
  list.Sort();
  return ToStrings(list);
}

// Compares both lists as quoted comma text, so order counts. A list holding exactly the default
// words, but out of their sorted order, differs and is saved.
bool DiffersFromDefault(const TDVWordList& list, const std::string& defaultText) {
  return QuotedCommaText(ToStrings(list)) != QuotedCommaText(SortedDefault(defaultText));
}

}  // namespace

// Example: {a b, c, x"y} becomes "a b",c,"x""y". An empty item is written bare, so the empty list
// and a list of one empty item both give the empty text.
QString QuotedCommaText(const QStringList& items) {
  QStringList parts;
  for (const QString& item : items) {
    const bool quote = item.contains(' ') || item.contains(',') || item.contains('"');
    if (!quote) {
      parts << item;
      continue;
    }
    QString inner = item;
    // Inner quotes are doubled before wrapping, so SplitCommaText can tell a literal quote from
    // the closing one.
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    parts << '"' + inner + '"';
  }
  return parts.join(',');
}

// Reads character by character with one flag for being inside quotes, and a comma splits only
// outside quotes. Example: "x""y",z gives {x"y, z}, and a,b, gives {a, b, } with a trailing empty
// item.
QStringList SplitCommaText(const QString& text) {
  QStringList items;
  // An empty text means no items, not one empty item, so a list of one empty item written by
  // QuotedCommaText reads back as no items.
  if (text.isEmpty()) return items;
  QString item;
  bool quoted = false;
  for (int i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (quoted) {
      if (ch != '"') {
        item += ch;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        item += ch;
        ++i;
      } else {
        // A closing quote only ends quoting; any text after it joins the same item, so "a"b reads
        // as ab.
        quoted = false;
      }
    } else if (ch == '"') {
      // A quote may open anywhere in an item, and the quote itself is not kept.
      quoted = true;
    } else if (ch == ',') {
      items << item;
      item.clear();
    } else {
      item += ch;
    }
  }
  // The last item has no comma after it, so it is added once the loop ends; this is also why a
  // trailing comma yields an empty last item.
  items << item;
  return items;
}

// The filter lets eventFilter follow the page control's resizes and hides for TabHeight. The
// link-property dialog is installed only when a work area exists.
TSQLDravel::TSQLDravel(QWidget* parent, bool designMode) : TCustomDravel(parent, designMode) {
  if (WorkArea()) InstallLinkPropDialog(WorkArea());
  PageCtrl()->installEventFilter(this);
}

// --- word lists ------------------------------------------------------------------------------

QStringList TSQLDravel::Aggregates() const {
  // Aggregates live on the parser; functions and keywords live on its scanner.
  return ToStrings(Parser().Aggregates());
}
void TSQLDravel::setAggregates(const QStringList& items) {
  CopyLines(Parser().Aggregates(), items);
}
void TSQLDravel::resetAggregates() {
  Parser().LoadAggregates();
}
bool TSQLDravel::IsAggregatesStored() const {
  // The defaults come back as comma text, the form SortedDefault splits and sorts before
  // comparing.
  std::string defaults;
  Parser().GetDefaultAggregates(defaults);
  return DiffersFromDefault(Parser().Aggregates(), defaults);
}

QStringList TSQLDravel::Functions() const {
  return ToStrings(Parser().Scanner()->Functions);
}
void TSQLDravel::setFunctions(const QStringList& items) {
  CopyLines(Parser().Scanner()->Functions, items);
}
void TSQLDravel::resetFunctions() {
  Parser().Scanner()->LoadFunctions();
}
bool TSQLDravel::IsFunctionsStored() const {
  std::string defaults;
  // Same rule as the aggregates, against the scanner's default function text.
  Parser().Scanner()->GetDefaultFunctions(defaults);
  return DiffersFromDefault(Parser().Scanner()->Functions, defaults);
}

QStringList TSQLDravel::Keywords() const {
  return ToStrings(Parser().Scanner()->Keywords);
}
void TSQLDravel::setKeywords(const QStringList& items) {
  CopyLines(Parser().Scanner()->Keywords, items);
}
void TSQLDravel::resetKeywords() {
  Parser().Scanner()->LoadKeywords();
}
bool TSQLDravel::IsKeywordsStored() const {
  std::string defaults;
  // Same rule again, against the scanner's default keyword text.
  Parser().Scanner()->GetDefaultKeywords(defaults);
  return DiffersFromDefault(Parser().Scanner()->Keywords, defaults);
}

// --- operators -------------------------------------------------------------------------------

void TSQLDravel::SetOperators(const TDVOperators& operators) {
  // Assigning the parser's own collection returns before OperatorsChanging, so no change is
  // announced and Assign never copies onto itself.
  if (&operators == &Parser().Operators()) return;
  OperatorsChanging();
  Parser().Operators().Assign(operators);
  OperatorsChanged();
}

// Builds one map per operator in collection order. saveSettings writes these maps as the Operators
// array, and setOperators reads the same keys back.
QVariantList TSQLDravel::OperatorList() const {
  QVariantList list;
  const TDVOperators& operators = Operators();
  for (int i = 0; i < operators.Count(); ++i) {
    const TDVOperator* op = operators.Items(i);
    list << QVariantMap{{QStringLiteral("Caption"), FromStd(op->Caption)},
                        {QStringLiteral("Count"), op->Count},
                        {QStringLiteral("Name"), FromStd(op->Name)},
                        {QStringLiteral("Relate"), FromStd(op->Relate)},
                        {QStringLiteral("Prefix"), FromStd(op->Prefix)},
                        {QStringLiteral("Postfix"), FromStd(op->Postfix)}};
  }
  return list;
}

void TSQLDravel::setOperators(const QVariantList& operators) {
  // The operators are built in a local collection first, so the parser's operators change only
  // once, through SetOperators and its notifications.
  TDVOperators given;
  for (const QVariant& item : operators) {
    const QVariantMap map = item.toMap();
    TDVOperator* op = given.Add();
    op->Caption = map.value(QStringLiteral("Caption")).toString().toStdString();
    // A missing Count keeps the value Add gave the new operator; a missing text becomes an empty
    // string.
    op->Count = map.value(QStringLiteral("Count"), op->Count).toInt();
    op->Name = map.value(QStringLiteral("Name")).toString().toStdString();
    op->Relate = map.value(QStringLiteral("Relate")).toString().toStdString();
    op->Prefix = map.value(QStringLiteral("Prefix")).toString().toStdString();
    op->Postfix = map.value(QStringLiteral("Postfix")).toString().toStdString();
  }
  SetOperators(given);
}

// --- options, palette, script format, style --------------------------------------------------

TSQLDravel::TDVOptionFlags TSQLDravel::OptionFlags() const {
  // This holds only because flag n equals bit n of the byte, as the static_assert above checks.
  return TDVOptionFlags::fromInt(Options().ToByte());
}
void TSQLDravel::setOptions(TDVOptionFlags flags) {
  SetOptions(TDVOptions::FromByte(static_cast<std::uint8_t>(flags.toInt())));
}
void TSQLDravel::resetOptions() {
  SetOptions(DefaultOptions());
}

void TSQLDravel::SetPalette(const TDVPalette& palette) {
  // Passing the component's own palette is skipped, which keeps Assign from copying an object onto
  // itself.
  if (&palette != &Palette()) Palette().Assign(palette);
}

const TDVPalette& TSQLDravel::DefaultPalette() {
  // Built once on first use by the default constructor. Every palette reset and every palette
  // stored rule compares against this object.
  static const TDVPalette defaults;
  return defaults;
}

TSQLDravel::TDVFormatModeValue TSQLDravel::ScriptFormatFunctionsFormat() const {
  return TDVFormatModeValue(ScriptFormat().FunctionsFormat);
}
void TSQLDravel::setScriptFormatFunctionsFormat(TDVFormatModeValue mode) {
  Parser().ScriptFormat()->FunctionsFormat = TDVFormatMode(mode);
}
bool TSQLDravel::IsScriptFormatFunctionsFormatStored() const {
  // Stored only when the mode is not dvfmAsIs, the value resetScriptFormatFunctionsFormat
  // restores.
  return ScriptFormat().FunctionsFormat != dravel::dvfmAsIs;
}
TSQLDravel::TDVFormatModeValue TSQLDravel::ScriptFormatKeywordsFormat() const {
  return TDVFormatModeValue(ScriptFormat().KeywordsFormat);
}
void TSQLDravel::setScriptFormatKeywordsFormat(TDVFormatModeValue mode) {
  Parser().ScriptFormat()->KeywordsFormat = TDVFormatMode(mode);
}
bool TSQLDravel::IsScriptFormatKeywordsFormatStored() const {
  return ScriptFormat().KeywordsFormat != dravel::dvfmAsIs;
}

void TSQLDravel::SetStyle(const TDVStyle& style) {
  // Passing the component's own style is skipped, as with SetPalette.
  if (&style != &Style()) Style().Assign(style);
}

const TDVStyle& TSQLDravel::DefaultStyle() {
  static const TDVStyle defaults;
  return defaults;
}

TSQLDravel::TDVButtonStyleValue TSQLDravel::StyleButtonStyle() const {
  return TDVButtonStyleValue(Style().ButtonStyle());
}
void TSQLDravel::setStyleButtonStyle(TDVButtonStyleValue value) {
  Style().SetButtonStyle(TDVButtonStyle(value));
}
void TSQLDravel::resetStyleButtonStyle() {
  // Resets to the button style of a default-constructed TDVStyle, the same value
  // IsStyleButtonStyleStored compares against.
  Style().SetButtonStyle(DefaultStyle().ButtonStyle());
}
bool TSQLDravel::IsStyleButtonStyleStored() const {
  return Style().ButtonStyle() != DefaultStyle().ButtonStyle();
}

void TSQLDravel::resetStyleObjectStyleFlat() {
  Style().ObjectStyle().SetFlat(DefaultStyle().ObjectStyle().Flat());
}
bool TSQLDravel::IsStyleObjectStyleFlatStored() const {
  return Style().ObjectStyle().Flat() != DefaultStyle().ObjectStyle().Flat();
}
void TSQLDravel::resetStyleObjectStyleFlatButtons() {
  Style().ObjectStyle().SetFlatButtons(DefaultStyle().ObjectStyle().FlatButtons());
}
bool TSQLDravel::IsStyleObjectStyleFlatButtonsStored() const {
  return Style().ObjectStyle().FlatButtons() != DefaultStyle().ObjectStyle().FlatButtons();
}

TSQLDravel::TDVBorderKindValue TSQLDravel::StyleObjectStyleBorderKind() const {
  return TDVBorderKindValue(Style().ObjectStyle().BorderKind());
}
void TSQLDravel::setStyleObjectStyleBorderKind(TDVBorderKindValue value) {
  Style().ObjectStyle().SetBorderKind(TDVBorderKind(value));
}
void TSQLDravel::resetStyleObjectStyleBorderKind() {
  Style().ObjectStyle().SetBorderKind(DefaultStyle().ObjectStyle().BorderKind());
}
bool TSQLDravel::IsStyleObjectStyleBorderKindStored() const {
  return Style().ObjectStyle().BorderKind() != DefaultStyle().ObjectStyle().BorderKind();
}

// --- saving rule -----------------------------------------------------------------------------

bool TSQLDravel::IsPropertyStored(const QString& name) const {
  using TRule = bool (TSQLDravel::*)() const;
  // Built once, on the first call, mapping each published name to its member-function rule.
  static const QHash<QString, TRule> kRules = {
      {QStringLiteral("Aggregates"), &TSQLDravel::IsAggregatesStored},
      {QStringLiteral("Functions"), &TSQLDravel::IsFunctionsStored},
      {QStringLiteral("Keywords"), &TSQLDravel::IsKeywordsStored},
      {QStringLiteral("Options"), &TSQLDravel::IsOptionsStored},
      {QStringLiteral("PaletteActiveCondition"), &TSQLDravel::IsPaletteActiveConditionStored},
      {QStringLiteral("PaletteConditionText"), &TSQLDravel::IsPaletteConditionTextStored},
      {QStringLiteral("PaletteConditionItemText"), &TSQLDravel::IsPaletteConditionItemTextStored},
      {QStringLiteral("PaletteProcClient"), &TSQLDravel::IsPaletteProcClientStored},
      {QStringLiteral("PaletteTableClient"), &TSQLDravel::IsPaletteTableClientStored},
      {QStringLiteral("PaletteItemText"), &TSQLDravel::IsPaletteItemTextStored},
      {QStringLiteral("PaletteSelectedItemText"), &TSQLDravel::IsPaletteSelectedItemTextStored},
      {QStringLiteral("PaletteActiveCaption"), &TSQLDravel::IsPaletteActiveCaptionStored},
      {QStringLiteral("PaletteInactiveCaption"), &TSQLDravel::IsPaletteInactiveCaptionStored},
      {QStringLiteral("QuoteIdentifiers"), &TSQLDravel::IsQuoteIdentifiersStored},
      {QStringLiteral("ScriptFormatFunctionsFormat"),
       &TSQLDravel::IsScriptFormatFunctionsFormatStored},
      {QStringLiteral("ScriptFormatKeywordsFormat"),
       &TSQLDravel::IsScriptFormatKeywordsFormatStored},
      {QStringLiteral("StyleButtonStyle"), &TSQLDravel::IsStyleButtonStyleStored},
      {QStringLiteral("StyleObjectStyleFlat"), &TSQLDravel::IsStyleObjectStyleFlatStored},
      {QStringLiteral("StyleObjectStyleFlatButtons"),
       &TSQLDravel::IsStyleObjectStyleFlatButtonsStored},
      {QStringLiteral("StyleObjectStyleBorderKind"),
       &TSQLDravel::IsStyleObjectStyleBorderKindStored},
      {QStringLiteral("TabHeight"), &TSQLDravel::IsTabHeightStored},
      {QStringLiteral("VisibleTabs"), &TSQLDravel::IsVisibleTabsStored},
  };
  // Operators has no rule function; it counts as stored every time, matching saveSettings, which
  // writes the array unconditionally.
  if (name == QLatin1String("Operators")) return true;
  // An unknown name, and About or _Version, find no entry and give a null rule, which yields
  // false.
  const TRule rule = kRules.value(name, nullptr);
  return rule && (this->*rule)();
}

// --- tab area --------------------------------------------------------------------------------

int TSQLDravel::TabHeight() const {
  // Until the component is laid out on screen the page control's geometry means nothing; the
  // splitter keeps the height it was given and applies it when it is shown.
  return PageCtrl()->isVisible() ? PageCtrl()->height() : tabHeight_;
}

// Example: splitter sizes {400, 200} with the page control second and a height of 250 give a total
// of 600 and new sizes {350, 250}. A height of kDefaultTabHeight or less is ignored, as is the
// current height.
void TSQLDravel::setTabHeight(int height) {
  if (height <= kDefaultTabHeight || height == TabHeight()) return;
  tabHeight_ = height;
  QSplitter* splitter = Splitter();
  QList<int> sizes = splitter->sizes();
  const int page = splitter->indexOf(PageCtrl());
  int total = 0;
  for (int size : sizes) total += size;
  // The work area takes whatever the tab area does not; before the first layout the splitter
  // hands it the difference to its real size.
  for (int i = 0; i < sizes.size(); ++i) sizes[i] = i == page ? height : 0;
  // Only the first pane gets the remainder, clamped at 0. When the page control is itself first,
  // every other pane is set to 0.
  if (page > 0) sizes[0] = std::max(0, total - height);
  splitter->setSizes(sizes);
}

bool TSQLDravel::eventFilter(QObject* watched, QEvent* event) {
  // Remember the height the user or the layout gave the tab area, for when it is hidden.
  if (watched == PageCtrl() && ((event->type() == QEvent::Resize && PageCtrl()->isVisible()) ||
                                event->type() == QEvent::Hide))
    tabHeight_ = PageCtrl()->height();
  // The event is passed on, so TCustomDravel's own filtering of this or other objects still runs.
  return TCustomDravel::eventFilter(watched, event);
}

// Returns -1 both when the tab widget has no current page and when the current page's tab is
// hidden.
int TSQLDravel::ActivePageIndex() const {
  const QTabWidget* pages = PageCtrl();
  const int index = pages->currentIndex();
  return index >= 0 && pages->isTabVisible(index) ? index : -1;
}

TSQLDravel::TDVVisibleTabFlags TSQLDravel::VisibleTabFlags() const {
  return TDVVisibleTabFlags::fromInt(visibleTabs_.ToByte());
}

void TSQLDravel::setVisibleTabs(TDVVisibleTabFlags flags) {
  SetVisibleTabs(TDVVisibleTabs::FromByte(static_cast<std::uint8_t>(flags.toInt())));
}

void TSQLDravel::SetVisibleTabs(TDVVisibleTabs tabs) {
  // An unchanged set returns before the page control is touched, so the active page does not move.
  if (tabs == visibleTabs_) return;
  visibleTabs_ = tabs;
  QTabWidget* pages = PageCtrl();
  // Pages made active here are not reloaded: the page-change handlers do not hear of it.
  const QSignalBlocker blocker(pages);
  // Read before the tabs change, so it names the page that was showing under the old set.
  const int active = ActivePageIndex();
  // Page n shows when tab n is in the set; tab indexes past the control's page count are skipped.
  for (int page = 3; page >= 0; --page)
    if (page < pages->count())
      pages->setTabVisible(page, tabs.Contains(static_cast<TDVVisibleTab>(page)));
  // The active page stays when its tab shows, else the next shown one going forward and
  // round takes over. Without an active page before, none is active after: the page control
  // rests on a page whose tab is hidden and shows nothing of it until the user picks a tab.
  const int count = pages->count();
  // Example: four pages, page 1 active, tabs {0, 3}. At i=0 page 1 is hidden, at i=1 page 2 is
  // hidden, and at i=2 page 3 is shown, so next is 3.
  int next = -1;
  for (int i = 0; active >= 0 && i < count && next < 0; ++i)
    if (pages->isTabVisible((active + i) % count)) next = (active + i) % count;
  // The first hidden page is where the control rests when no shown page takes over.
  int hidden = -1;
  for (int page = 0; page < count && hidden < 0; ++page)
    if (!pages->isTabVisible(page)) hidden = page;
  // A page control whose every tab shows cannot rest on none: the first page is active.
  if (next < 0 && hidden < 0) next = 0;
  const int current = next >= 0 ? next : hidden;
  pages->setCurrentIndex(current);
  // The resting page's own widget is hidden while it sits behind a hidden tab, so nothing of it is
  // drawn.
  if (QWidget* page = pages->widget(current)) page->setVisible(next >= 0);
  // An empty set hides the whole tab widget and the splitter handle in front of it. The handle at
  // index 0 is never shown by QSplitter, so it is left alone.
  const bool shown = !tabs.IsEmpty();
  pages->setVisible(shown);
  const int index = Splitter()->indexOf(pages);
  if (index > 0) Splitter()->handle(index)->setVisible(shown);
}

}  // namespace dravel
