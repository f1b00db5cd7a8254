// The glyphs: sizes, the bottom-left transparent colour rule, drawing through DrawMasked, and
// that the committed images are what make-glyphs draws.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include "DVGlyphs.h"
#include "DVUtils.h"
#include "GlyphArt.h"
#include "QtPrinters.h"

namespace dravel::test {
namespace {

// A glyph, the resource name it is found by, its nominal edge in device-independent pixels, and
// whether its bottom-left colour is transparent.
struct TGlyphCase {
  TDVGlyph glyph;
  const char* name;
  int size;
  bool masked;
};

void PrintTo(const TGlyphCase& c, std::ostream* os) {
  *os << c.name;
}

// The button and box glyphs are 12 pixels, the rest 16; only the three box glyphs are unmasked.
const TGlyphCase kGlyphCases[] = {
    {dvgBtn1, "BTN1", 12, true},           {dvgBtn2, "BTN2", 12, true},
    {dvgBtn3, "BTN3", 12, true},           {dvgBox1, "BOX1", 12, false},
    {dvgBox2, "BOX2", 12, false},          {dvgBox3, "BOX3", 12, false},
    {dvgUncheck, "UNCHECKBMP", 16, true},  {dvgCheck, "CHECKBMP", 16, true},
    {dvgInputNull, "INPUTNULL", 16, true}, {dvgInputParam, "INPUTPARAM", 16, true},
    {dvgTable, "TABLEBMP", 16, true},      {dvgField, "FIELDBMP", 16, true},
    {dvgAdd, "ADD", 16, true},             {dvgAddAll, "ADD_ALL", 16, true},
    {dvgRemove, "REMOVE", 16, true},       {dvgRemoveAll, "REMOVE_ALL", 16, true},
};

class Glyph : public ::testing::TestWithParam<TGlyphCase> {
 protected:
  // The two glyph sets are shared by every test in the suite, one at pixel ratio 1 and one at 2;
  // they are made once before the first test and deleted after the last.
  static void SetUpTestSuite() {
    normal = new TDVGlyphs(1.0);
    highDpi = new TDVGlyphs(2.0);
  }
  static void TearDownTestSuite() {
    delete normal;
    delete highDpi;
  }
  static TDVGlyphs* normal;
  static TDVGlyphs* highDpi;
};
TDVGlyphs* Glyph::normal = nullptr;
TDVGlyphs* Glyph::highDpi = nullptr;

TEST_P(Glyph, HasItsNominalSizeAtEveryPixelRatio) {
  const TGlyphCase& c = GetParam();
  const QSize nominal(c.size, c.size);
  // Size is static and so cannot depend on the pixel ratio.
  EXPECT_EQ(TDVGlyphs::Size(c.glyph), nominal);
  const QPixmap& pixmap = normal->Pixmap(c.glyph);
  EXPECT_EQ(pixmap.size(), nominal);
  // At ratio 2 the pixmap has twice the pixels along each edge but the same device-independent
  // size: a 16-pixel glyph is 32×32 pixels and still lays out as 16×16.
  EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(nominal));
  const QPixmap& sharp = highDpi->Pixmap(c.glyph);
  EXPECT_EQ(sharp.size(), nominal * 2);
  EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(nominal));
}

TEST_P(Glyph, IsFoundByItsResourceName) {
  const TGlyphCase& c = GetParam();
  EXPECT_EQ(TDVGlyphs::Name(c.glyph), QLatin1String(c.name));
  EXPECT_EQ(TDVGlyphs::FromName(QString::fromLatin1(c.name)), c.glyph);
  // Equal cache keys show that the lookup by name returns the same cached pixmap as the lookup by
  // member.
  EXPECT_EQ(normal->Pixmap(QString::fromLatin1(c.name)).cacheKey(),
            normal->Pixmap(c.glyph).cacheKey());
}

// Masked glyphs are transparent exactly where the image has its bottom-left pixel's colour;
// the check boxes are opaque everywhere, their bottom-left pixel included.
TEST_P(Glyph, TransparentExactlyWhereTheBottomLeftColourIs) {
  const TGlyphCase& c = GetParam();
  EXPECT_EQ(TDVGlyphs::IsMasked(c.glyph), c.masked);
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    // The image file for the given scale is read as RGB32 so the key comparison below depends on
    // colour alone.
    const QImage file =
        QImage(TDVGlyphs::ResourcePath(c.glyph, scale)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(file.isNull());
    // The transparent key is the bottom-left pixel, at (0, height - 1).
    const QRgb key = file.pixel(0, file.height() - 1);
    const QImage drawn = (scale == 1 ? normal : highDpi)
                             ->Pixmap(c.glyph)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), file.size());
    int opaque = 0;
    for (int y = 0; y < file.height(); ++y) {
      for (int x = 0; x < file.width(); ++x) {
        // Unmasked glyphs must be fully opaque even where a pixel equals the key colour.
        const bool transparent = c.masked && file.pixel(x, y) == key;
        ASSERT_EQ(qAlpha(drawn.pixel(x, y)), transparent ? 0 : 255) << x << "," << y;
        opaque += transparent ? 0 : 1;
      }
    }
    // At least one opaque pixel is required, so a glyph drawn entirely transparent fails.
    EXPECT_GT(opaque, 0);
  }
}

// Test names use the resource name, for example the BTN1 case, instead of an index.
INSTANTIATE_TEST_SUITE_P(DVGlyphs, Glyph, ::testing::ValuesIn(kGlyphCases),
                         [](const auto& info) { return std::string(info.param.name); });

// FromName returns an empty optional for an unknown name, and Pixmap by that name returns a null
// pixmap instead of failing.
TEST(Glyphs, UnknownNameGivesNoPixmap) {
  const TDVGlyphs glyphs;
  EXPECT_FALSE(TDVGlyphs::FromName(u"BTN4").has_value());
  EXPECT_TRUE(glyphs.Pixmap(u"BTN4").isNull());
}

// The committed images must be what the generator draws now: changed art needs new files.
TEST(Glyphs, CommittedImagesMatchTheGenerator) {
  for (const auto& art : glyphart::Glyphs()) {
    for (int scale : {1, 2}) {
      const QString file = QStringLiteral(DRAVEL_GLYPHS_DIR "/") + QLatin1String(art.Name) +
                           (scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png"));
      const QImage committed = QImage(file).convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(committed, glyphart::Render(art, scale)) << qPrintable(file);
    }
  }
}

// ---- DrawMasked -------------------------------------------------------------------------------

const QColor kGround(0, 200, 0);

// A square of the ground colour; at ratio 2 a 40-pixel image is 20 device-independent pixels on a
// side.
QImage Ground(int size, qreal ratio) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(kGround);
  image.setDevicePixelRatio(ratio);
  return image;
}

// BTN2 is a black bar over x 2..8, y 5..6 on a transparent ground.
TEST(DrawMasked, KeepsTheTargetWhereTheGlyphIsTransparent) {
  const TDVGlyphs glyphs;
  QImage target = Ground(20, 1);
  {
    QPainter painter(&target);
    DrawMasked(painter, 4, 4, glyphs.Pixmap(dvgBtn2));
  }
  // Drawn at (4, 4), the bar's corners land at (6, 9) and (12, 10); (5, 9) just left of the bar
  // and (4, 15), the glyph's bottom-left pixel, keep the ground.
  EXPECT_EQ(target.pixelColor(4 + 2, 4 + 5), QColor(Qt::black));
  EXPECT_EQ(target.pixelColor(4 + 8, 4 + 6), QColor(Qt::black));
  EXPECT_EQ(target.pixelColor(4 + 1, 4 + 5), kGround);
  EXPECT_EQ(target.pixelColor(4 + 0, 4 + 11), kGround);
}

TEST(DrawMasked, CopiesOnlyTheGivenBlockOfTheSource) {
  const TDVGlyphs glyphs;
  QImage target = Ground(20, 1);
  {
    QPainter painter(&target);
    // A 6×3 block is copied from source (2, 4) to target (0, 0), so target (x, y) shows source (x
    // + 2, y + 4).
    DrawMasked(painter, 0, 0, 6, 3, glyphs.Pixmap(dvgBtn2), 2, 4);
  }
  EXPECT_EQ(target.pixelColor(0, 0), kGround);            // source (2, 4)
  EXPECT_EQ(target.pixelColor(0, 1), QColor(Qt::black));  // source (2, 5)
  EXPECT_EQ(target.pixelColor(5, 2), QColor(Qt::black));  // source (7, 6)
  // Column 6 lies outside the six-wide block, so it keeps the ground even though source (8, 5) is
  // black.
  EXPECT_EQ(target.pixelColor(6, 1), kGround);            // outside the block
  EXPECT_EQ(target.pixelColor(0, 3), kGround);
}

TEST(DrawMasked, CheckBoxesCoverTheirWholeSquare) {
  const TDVGlyphs glyphs;
  QImage target = Ground(12, 1);
  {
    QPainter painter(&target);
    // BOX1 is unmasked, so all 144 pixels of the 12×12 target are replaced.
    DrawMasked(painter, 0, 0, glyphs.Pixmap(dvgBox1));
  }
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) ASSERT_NE(target.pixelColor(x, y), kGround) << x << "," << y;
  }
}

// On a high-DPI surface positions stay in device-independent pixels and the sharp image is
// copied pixel for pixel.
TEST(DrawMasked, HighDpiSurfaceUsesDeviceIndependentPositions) {
  const TDVGlyphs glyphs(2.0);
  QImage target = Ground(40, 2.0);
  {
    QPainter painter(&target);
    DrawMasked(painter, 4, 4, glyphs.Pixmap(dvgBtn2));
  }
  // Position 4 is device pixel 8, and the bar's x 2..8 and y 5..6 become device columns 4..17 and
  // rows 10..13; the pixels just outside those ranges and the glyph's bottom-left device pixel,
  // row 8 + 23, keep the ground.
  EXPECT_EQ(target.pixelColor(8 + 4, 8 + 10), QColor(Qt::black));
  EXPECT_EQ(target.pixelColor(8 + 17, 8 + 13), QColor(Qt::black));
  EXPECT_EQ(target.pixelColor(8 + 3, 8 + 10), kGround);
  EXPECT_EQ(target.pixelColor(8 + 18, 8 + 13), kGround);
  EXPECT_EQ(target.pixelColor(8, 8 + 23), kGround);
}

}  // namespace
}  // namespace dravel::test
