// How the diagram looks on the desktop it is shown on: readable on a dark palette, the design's
// own colours on the light one, and glyphs as sharp as the screen. The program also runs with
// QT_SCALE_FACTOR=2, a screen of pixel ratio 2.
#include <QHash>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <tuple>

#include "DVColor.h"
#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVGlyphs.h"
#include "DVLink.h"
#include "DVOrderPanel.h"
#include "DVSQLDravel.h"
#include "DarkPalette.h"
#include "Screenshot.h"

using namespace dravel;

namespace {

// Two linked tables; orders, added last, is the selected one.
struct TDiagram {
  explicit TDiagram(const QPalette* palette) {
    if (palette) designer.setPalette(*palette);
    designer.resize(520, 300);
    area = designer.WorkArea();
    customer = area->AddTable("customer", {{"CustNo", ftInteger}, {"Company", ftString}});
    orders = area->AddTable("orders", {{"OrderNo", ftInteger}, {"CustNo", ftInteger}});
    customer->SetLeft(20);
    customer->SetTop(20);
    orders->SetLeft(300);
    orders->SetTop(70);
    link = area->AddLink(customer, orders, customer->Item(0), orders->Item(1));
    designer.show();
  }
  QImage Grab() const { return area->viewport()->grab().toImage(); }

  TSQLDravel designer;
  TDVWorkArea* area = nullptr;
  TDVTable* customer = nullptr;
  TDVTable* orders = nullptr;
  TDVLink* link = nullptr;
};

// The device pixels of a rectangle given in the surface's coordinates.
template <typename F>
void ForEachPixel(const QImage& image, const QRect& rect, F&& visit) {
  const qreal ratio = image.devicePixelRatio();
  const QRect device(QPoint(qRound(rect.left() * ratio), qRound(rect.top() * ratio)),
                     QSize(qRound(rect.width() * ratio), qRound(rect.height() * ratio)));
  for (int y = device.top(); y <= device.bottom(); ++y)
    for (int x = device.left(); x <= device.right(); ++x) visit(x, y, image.pixelColor(x, y));
}

// The contrast ratio of two colours from their relative luminance, worked out here from the
// accessibility guidelines' formulas rather than taken from the code under test.
double GuidelineContrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto linear = [](double v) {
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of the rectangle have.
QColor CommonColour(const QImage& image, const QRect& rect) {
  QHash<QRgb, int> counts;
  ForEachPixel(image, rect, [&](int, int, const QColor& c) { ++counts[c.rgb()]; });
  QRgb common = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) std::tie(common, most) = std::make_pair(it.key(), it.value());
  return QColor::fromRgb(common);
}

// How far the most distinct pixel of the rectangle stands out from the ground.
double BestContrast(const QImage& image, const QRect& rect, const QColor& ground) {
  double best = 1.0;
  ForEachPixel(image, rect,
               [&](int, int, const QColor& c) { best = std::max(best, ContrastRatio(c, ground)); });
  return best;
}

// The inside of caption button `index` (0..2), where its glyph draws.
QRect ButtonGlyphRect(const TDVTable* table, int index) {
  const QRect strip = table->ToSurface(table->GetButtonsRect());
  const int x = strip.left() + index * 13;
  const int y = strip.top() + (strip.height() - 14) / 2;
  return QRect(x + 1, y + 1, 12, 12);
}

// The rows of a test that runs on the light palette and on the dark one.
void LightAndDarkRows() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light palette") << false;
  QTest::newRow("dark palette") << true;
}

// The palette a row of LightAndDarkRows names: none for the desktop's own, light one.
const QPalette* PaletteOf(bool dark) {
  static const QPalette palette = test::DarkPalette();
  return dark ? &palette : nullptr;
}

// A few pixels around the middle of the link's middle segment.
QRect LinkSample(const TDVLink* link) {
  const int middle = link->PointCount() / 2;
  const QPoint at = (link->GetPoint(middle - 1) + link->GetPoint(middle)) / 2;
  return QRect(at - QPoint(2, 2), QSize(5, 5));
}

}  // namespace

class LookTest : public QObject {
  Q_OBJECT
 private slots:
  void darkPaletteKeepsTheDiagramReadable();
  void lightPaletteKeepsTheDesignColours();
  void glyphsAreAsSharpAsTheScreen();
  void sortingArrowsFollowThePalette();
  void selectedRowsAreReadable_data();
  void selectedRowsAreReadable();
  void tableFrameIsItsOuterEdge_data();
  void tableFrameIsItsOuterEdge();
  void searchBoxStandsOnTheBackground_data();
  void searchBoxStandsOnTheBackground();
};

void LookTest::darkPaletteKeepsTheDiagramReadable() {
  const QPalette dark = test::DarkPalette();
  TDiagram d(&dark);
  QVERIFY(QTest::qWaitForWindowExposed(&d.designer));
  const QImage image = d.Grab();
  // The inactive caption takes the palette's dark button face, on which black would vanish.
  QVERIFY(ContrastRatio(d.customer->CaptionColor(), Qt::black) < 2.0);
  for (const TDVTable* table : {d.customer, d.orders}) {
    const QString name = table->GetCaption();
    const QColor caption = table->CaptionColor();
    const double text = BestContrast(image, table->ToSurface(table->GetCaptionTextRect()), caption);
    QVERIFY2(text >= kReadableContrast, qPrintable(name + QString(": caption %1").arg(text)));
    for (int i = 0; i < 3; ++i) {
      const double glyph =
          BestContrast(image, ButtonGlyphRect(table, i).adjusted(2, 2, -2, -2), caption);
      QVERIFY2(glyph >= 3.0, qPrintable(name + QString(": button %1, %2").arg(i).arg(glyph)));
    }
    // Field rows keep their fixed colours, black on white.
    QRect row = table->GetRowRect(table->Item(0));
    row.setLeft(row.left() + table->RowHeight());
    QVERIFY(BestContrast(image, row, table->GetClientColor()) >= kReadableContrast);
  }
  const double link = BestContrast(image, LinkSample(d.link), dark.color(QPalette::Window));
  QVERIFY2(link >= 3.0, qPrintable(QString("link %1").arg(link)));
}

// On the light palette everything the design draws in black is still exactly black.
void LookTest::lightPaletteKeepsTheDesignColours() {
  TDiagram d(nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(&d.designer));
  QCOMPARE(d.area->LinkColor(), QColor(Qt::black));
  const QImage image = d.Grab();
  for (const TDVTable* table : {d.customer, d.orders}) {
    QCOMPARE(table->CaptionInkColor(), QColor(Qt::black));
    int black = 0;
    ForEachPixel(image, table->ToSurface(table->GetCaptionTextRect()),
                 [&](int, int, const QColor& c) { black += c == Qt::black ? 1 : 0; });
    QVERIFY(black > 0);
    // The bar of the unlink button: x 2..8, y 5..6 of its glyph.
    const QRect bar = ButtonGlyphRect(table, 1);
    int notBlack = 0;
    ForEachPixel(image, QRect(bar.left() + 2, bar.top() + 5, 7, 2),
                 [&](int, int, const QColor& c) { notBlack += c == Qt::black ? 0 : 1; });
    QCOMPARE(notBlack, 0);
  }
  int linkBlack = 0;
  ForEachPixel(image, LinkSample(d.link),
               [&](int, int, const QColor& c) { linkBlack += c == Qt::black ? 1 : 0; });
  QVERIFY(linkBlack > 0);
}

// The work area holds the images made for its screen, and the caption's close button shows the
// close glyph's image pixel for pixel, not a smaller one enlarged.
void LookTest::glyphsAreAsSharpAsTheScreen() {
  TDiagram d(nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(&d.designer));
  const int scale = TDVGlyphs::ScaleFor(d.area->viewport()->devicePixelRatioF());
  QCOMPARE(d.area->Glyphs().Scale(), scale);
  for (int i = 0; i < kDVGlyphCount; ++i) {
    const auto glyph = static_cast<TDVGlyph>(i);
    QCOMPARE(d.area->Glyphs().Pixmap(glyph).size(), TDVGlyphs::Size(glyph) * scale);
    QCOMPARE(d.area->Glyphs().Pixmap(glyph).devicePixelRatio(), qreal(scale));
  }
  const QImage image = d.Grab();
  QCOMPARE(image.devicePixelRatio(), qreal(scale));
  const QImage art =
      QImage(TDVGlyphs::ResourcePath(dvgBtn3, scale)).convertToFormat(QImage::Format_RGB32);
  const QRgb key = art.pixel(0, art.height() - 1);
  const QPoint origin = ButtonGlyphRect(d.orders, 2).topLeft() * scale;
  int compared = 0;
  for (int y = 0; y < art.height(); ++y) {
    for (int x = 0; x < art.width(); ++x) {
      if (art.pixel(x, y) == key) continue;
      QCOMPARE(image.pixel(origin + QPoint(x, y)), art.pixel(x, y));
      ++compared;
    }
  }
  QVERIFY(compared > 0);
}

// The arrows of the Sorting tab: black on light buttons, light on dark ones, and an image for
// each pixel ratio.
void LookTest::sortingArrowsFollowThePalette() {
  TSQLDravel designer;
  TDVOrderPanel* panel = designer.OrderPanel();
  QVERIFY(panel);
  const QToolButton* buttons[] = {panel->AddButton(), panel->AddAllButton(), panel->RemoveButton(),
                                  panel->RemoveAllButton()};
  const auto inks = [&](qreal ratio) {
    QList<QColor> found;
    for (const QToolButton* button : buttons) {
      const QPixmap pixmap = button->icon().pixmap(QSize(16, 16), ratio);
      if (pixmap.size() != QSize(16, 16) * ratio) return QList<QColor>();
      const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
      QColor ink;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qAlpha(image.pixel(x, y)) == 255) ink = QColor::fromRgb(image.pixel(x, y));
      found << ink;
    }
    return found;
  };
  for (qreal ratio : {1.0, 2.0}) {
    QCOMPARE(inks(ratio), QList<QColor>(4, QColor(Qt::black)));
  }
  const QPalette dark = test::DarkPalette();
  designer.setPalette(dark);
  for (qreal ratio : {1.0, 2.0}) {
    const QList<QColor> found = inks(ratio);
    QCOMPARE(found.size(), 4);
    for (const QColor& ink : found)
      QVERIFY(ContrastRatio(ink, dark.color(QPalette::Button)) >= kReadableContrast);
  }
}

void LookTest::selectedRowsAreReadable_data() {
  LightAndDarkRows();
}

// The current row of the selected table (with its focus frame) and of another table: the text
// of each stands out from the row's highlight by the guidelines' ratio for body text.
void LookTest::selectedRowsAreReadable() {
  QFETCH(bool, dark);
  TDiagram d(PaletteOf(dark));
  d.orders->CurrentItem = d.orders->Item(0);
  d.customer->CurrentItem = d.customer->Item(1);
  d.area->viewport()->update();
  QVERIFY(QTest::qWaitForWindowExposed(&d.designer));
  QVERIFY(d.orders->Selected());
  const QImage image = d.Grab();
  dravel::test::SaveScreenshot(image, QString("designer-selected-row-") + (dark ? "dark" : "light"));
  for (const TDVTable* table : {d.orders, d.customer}) {
    // The text part of the row, inside the focus frame.
    QRect row = table->GetRowRect(table->CurrentItem);
    row.setLeft(row.left() + table->RowHeight());
    row.adjust(2, 3, -2, -2);
    const QColor ground = CommonColour(image, row);
    QVERIFY2(ground != table->GetClientColor(), "the current row is highlighted");
    double text = 1.0;
    ForEachPixel(image, row, [&](int, int, const QColor& c) {
      text = std::max(text, GuidelineContrast(c, ground));
    });
    QVERIFY2(text >= 4.5, qPrintable(table->TableName + QString(": %1").arg(text)));
  }
}

// The table's frame is its outermost pixels: the caption's colour never shows beside it, on the
// right or below.
void LookTest::tableFrameIsItsOuterEdge_data() {
  QTest::addColumn<bool>("flat");
  QTest::newRow("flat") << true;
  QTest::newRow("raised") << false;
}

void LookTest::tableFrameIsItsOuterEdge() {
  QFETCH(bool, flat);
  TDiagram d(nullptr);
  d.designer.Style().ObjectStyle().SetFlat(flat);
  QVERIFY(QTest::qWaitForWindowExposed(&d.designer));
  const QImage image = d.Grab();
  dravel::test::SaveScreenshot(image, QString("table-frame-") + (flat ? "flat" : "raised"));
  const qreal ratio = image.devicePixelRatio();
  // The line at the bottom right: grey on flat objects, the palette's shadow on raised ones.
  const QColor frame = flat ? QColor(128, 128, 128)
                            : d.area->Surface()->palette().color(QPalette::Shadow);
  // Customer is not selected: no selection marks stand on its frame.
  for (const TDVTable* table : {d.customer}) {
    const QRect bounds = table->ToSurface(table->GetBounds());
    // The first device pixel of the last surface column and row.
    const int right = qRound(bounds.right() * ratio);
    const int bottom = qRound(bounds.bottom() * ratio);
    const int captionMiddle = qRound((bounds.top() + table->GetCaptionRect().height() / 2) * ratio);
    const int middle = qRound((bounds.left() + bounds.width() / 2) * ratio);
    QCOMPARE(image.pixelColor(right, captionMiddle).rgb(), frame.rgb());
    QCOMPARE(image.pixelColor(middle, bottom).rgb(), frame.rgb());
  }
}

void LookTest::searchBoxStandsOnTheBackground_data() {
  LightAndDarkRows();
}

// The box that typing opens under a table is coloured like the work area's background, and its
// text stands out from it.
void LookTest::searchBoxStandsOnTheBackground() {
  QFETCH(bool, dark);
  TDiagram d(PaletteOf(dark));
  QVERIFY(QTest::qWaitForWindowExposed(&d.designer));
  QVERIFY(d.orders->Selected());
  d.area->setFocus();
  QTest::keyClick(d.area, Qt::Key_C);
  QLineEdit* search = d.area->SearchEdit();
  QVERIFY(search->isVisible());
  const QImage image = search->grab().toImage();
  dravel::test::SaveScreenshot(image, QString("search-box-") + (dark ? "dark" : "light"));
  const QColor background = d.area->Surface()->palette().color(QPalette::Window);
  // Inside the box's one-pixel border.
  const QRect inside = search->rect().adjusted(1, 1, -2, -2);
  QCOMPARE(CommonColour(image, inside).rgb(), background.rgb());
  double text = 1.0;
  ForEachPixel(image, inside, [&](int, int, const QColor& c) {
    text = std::max(text, GuidelineContrast(c, background));
  });
  QVERIFY2(text >= 4.5, qPrintable(QString("text %1").arg(text)));
}

QTEST_MAIN(LookTest)
#include "look_test.moc"
