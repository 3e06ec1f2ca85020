#include "page_canvas.h"
#include "visual_fixture.h"

#include "model/prt_background.h"
#include "model/prt_flooding.h"
#include "model/prt_font.h"
#include "model/prt_geometry.h"
#include "model/prt_line.h"
#include "model/prt_shadow.h"
#include "objects/caption_text.h"
#include "objects/menu_object_cool_text.h"
#include "platform/text/glyph_outline_font.h"

#include <gtest/gtest.h>

#include <agg_bounding_rect.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace visual_test;
using platform::POINTFX;

namespace {

// Native outline data written by hand: contours of records, coordinates in whole pixels.
class NativeData {
public:
  NativeData& Contour(double x, double y, DWORD type = platform::TT_POLYGON_TYPE) {
    header_ = bytes_.size();
    const platform::TTPOLYGONHEADER header{0, type, Fixed(x, y)};
    Append(&header, sizeof header);
    Close();
    return *this;
  }
  NativeData& Record(WORD type, std::initializer_list<std::pair<double, double>> points) {
    const platform::TTPOLYCURVE curve{type, static_cast<WORD>(points.size())};
    Append(&curve, sizeof curve);
    for (const auto& [x, y] : points) {
      const POINTFX point = Fixed(x, y);
      Append(&point, sizeof point);
    }
    Close();
    return *this;
  }
  const std::vector<BYTE>& Bytes() const { return bytes_; }

private:
  static POINTFX Fixed(double x, double y) {
    return POINTFX{static_cast<std::int32_t>(x * 65536), static_cast<std::int32_t>(y * 65536)};
  }
  void Append(const void* data, std::size_t size) {
    const BYTE* from = static_cast<const BYTE*>(data);
    bytes_.insert(bytes_.end(), from, from + size);
  }
  // The open contour's header counts what it holds so far.
  void Close() {
    const DWORD cb = static_cast<DWORD>(bytes_.size() - header_);
    std::memcpy(bytes_.data() + header_, &cb, sizeof cb);
  }
  std::vector<BYTE> bytes_;
  std::size_t header_ = 0;
};

struct Vertex {
  unsigned command;
  double x, y;
};

std::vector<Vertex> Vertices(agg::path_storage& path) {
  std::vector<Vertex> out;
  for (unsigned i = 0; i < path.total_vertices(); ++i) {
    Vertex v{};
    v.command = path.vertex(i, &v.x, &v.y);
    out.push_back(v);
  }
  return out;
}

std::vector<Vertex> Decode(const NativeData& data) {
  agg::path_storage path;
  CMenuObjectCoolText::AddGlyphOutline(data.Bytes().data(), data.Bytes().size(), path);
  return Vertices(path);
}

TEST(CoolTextOutline, LinesBecomeCubicsAndContoursCloseNextToTheirStart) {
  // The last point lies 20 pixels right of the start on its line.
  const auto vertices = Decode(
      NativeData().Contour(10, 5).Record(platform::TT_PRIM_LINE, {{10, 30}, {30, 30}, {30, 5}}));
  ASSERT_EQ(vertices.size(), 1u + 3 * 4);
  EXPECT_EQ(vertices[0].command, agg::path_cmd_move_to);
  // Each line is (end, start, end).
  const Vertex first[] = {{agg::path_cmd_curve4, 10, 30},
                          {agg::path_cmd_curve4, 10, 5},
                          {agg::path_cmd_curve4, 10, 30}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(vertices[1 + i].command, first[i].command);
    EXPECT_EQ(vertices[1 + i].x, first[i].x);
    EXPECT_EQ(vertices[1 + i].y, first[i].y);
  }
  // The closing segment ends one pixel from the start, toward the last point.
  EXPECT_EQ(vertices.back().x, 11);
  EXPECT_EQ(vertices.back().y, 5);
  EXPECT_EQ(vertices[vertices.size() - 2].x, 30); // from the last point
}

TEST(CoolTextOutline, ClosingAndSplines) {
  struct Case {
    const char* what;
    NativeData data;
    std::size_t vertices;
    Vertex last, probe;
    std::size_t probeIndex;
  };
  const Case cases[] = {
      {"closed already",
       NativeData().Contour(0, 0).Record(platform::TT_PRIM_LINE, {{0, 10}, {10, 10}, {0, 0}}),
       1 + 3 * 3,
       {0, 0, 0},
       {0, 10, 10},
       6},
      {"closing upward",
       NativeData().Contour(5, 5).Record(platform::TT_PRIM_LINE, {{15, 5}, {5, 25}}),
       1 + 3 * 3,
       {0, 5, 6},
       {0, 5, 25},
       8},
      {"closing on a slant",
       NativeData().Contour(5, 5).Record(platform::TT_PRIM_LINE, {{15, 5}, {9, 25}}),
       1 + 3 * 3,
       {0, 5, 5},
       {0, 9, 25},
       8},
      // Control points (10, 20) and (30, 20): the first segment ends at their midpoint, the
      // second at the last point; each is a cubic with the control at two thirds.
      {"quadratic spline",
       NativeData().Contour(0, 0).Record(platform::TT_PRIM_QSPLINE, {{10, 20}, {30, 20}, {40, 0}}),
       1 + 3 * 3,
       {0, 1, 0},
       {0, 20, 20},
       3},
      {"spline control",
       NativeData().Contour(0, 0).Record(platform::TT_PRIM_QSPLINE, {{10, 20}, {30, 20}, {40, 0}}),
       1 + 3 * 3,
       {0, 1, 0},
       {0, 10 * 2.0 / 3, 20 * 2.0 / 3},
       1},
      // Cubic records of other font kinds are passed over.
      {"cubic record",
       NativeData()
           .Contour(0, 0)
           .Record(platform::TT_PRIM_CSPLINE, {{5, 5}, {6, 6}, {7, 7}})
           .Record(platform::TT_PRIM_LINE, {{0, 9}}),
       1 + 3 * 2,
       {0, 0, 1},
       {0, 0, 9},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto vertices = Decode(c.data);
    ASSERT_EQ(vertices.size(), c.vertices);
    EXPECT_NEAR(vertices.back().x, c.last.x, 1e-4);
    EXPECT_NEAR(vertices.back().y, c.last.y, 1e-4);
    EXPECT_NEAR(vertices[c.probeIndex].x, c.probe.x, 1e-4);
    EXPECT_NEAR(vertices[c.probeIndex].y, c.probe.y, 1e-4);
  }
}

TEST(CoolTextOutline, DecodingStopsAtAForeignHeaderOrDataThatDoNotFit) {
  const NativeData two = NativeData()
                             .Contour(0, 0)
                             .Record(platform::TT_PRIM_LINE, {{0, 10}, {10, 10}})
                             .Contour(20, 0)
                             .Record(platform::TT_PRIM_LINE, {{20, 10}});
  EXPECT_EQ(Decode(two).size(), (1 + 3 * 3u) + (1 + 3 * 2u));
  const NativeData foreign = NativeData()
                                 .Contour(0, 0)
                                 .Record(platform::TT_PRIM_LINE, {{0, 10}, {10, 10}})
                                 .Contour(20, 0, 25)
                                 .Record(platform::TT_PRIM_LINE, {{20, 10}});
  EXPECT_EQ(Decode(foreign).size(), 1 + 3 * 3u);
  // Cut short: the contour's count runs past the data, a record's points past the contour.
  std::vector<BYTE> cut = two.Bytes();
  cut.resize(cut.size() - 4);
  agg::path_storage path;
  CMenuObjectCoolText::AddGlyphOutline(cut.data(), cut.size(), path);
  EXPECT_EQ(path.total_vertices(), 1 + 3 * 3u);
  std::vector<BYTE> long_count =
      NativeData().Contour(0, 0).Record(platform::TT_PRIM_LINE, {{0, 10}}).Bytes();
  const WORD many = 200;
  std::memcpy(long_count.data() + sizeof(platform::TTPOLYGONHEADER) + 2, &many, sizeof many);
  agg::path_storage lone;
  CMenuObjectCoolText::AddGlyphOutline(long_count.data(), long_count.size(), lone);
  EXPECT_EQ(lone.total_vertices(), 1u); // the start only
}

class CoolTextTest : public VisualTest {
protected:
  void SetUp() override {
    VisualTest::SetUp();
    auto made = std::make_unique<CMenuObjectCoolText>();
    made->GetNormalPosition()->SetRect(RECT{10, 10, 20, 20});
    text = tree_test::AddChild(project, std::move(made));
    Start();
    // Liberation Sans (for Arial) at 60 pixels, plain: a solid fill without outline or shadow.
    CPrtFont* font = text->GetFont();
    font->face = u"Arial";
    font->bold = 0;
    font->height = -60;
    text->GetOutLine()->SetState(PropertyStateOff);
    text->GetShadow()->SetState(PropertyStateOff);
    CPrtFlooding* fill = text->GetFlooding();
    fill->kind = kFloodingSolid;
    fill->color1 = RGB(0, 0, 255);
    text->GetText()->alignment = 1;
  }
  // The caption, the text sized to it and placed at (10, 10).
  void SetCaption(const std::u16string& caption) {
    text->GetText()->GetCaption().AssignText(caption);
    text->Relayout();
    MoveTo(10, 10);
  }
  void MoveTo(int x, int y) {
    RECT rect;
    text->GetRect(&rect);
    text->GetNormalPosition()->SetRect(RECT{x, y, x + rect.Width(), y + rect.Height()});
    text->ApplyProperty(PropertyTypePosition);
  }
  static platform::ABCFLOAT Abc(char16_t c, int height = -60) {
    platform::TextFont font;
    font.face = u"Arial";
    font.height = height;
    platform::ABCFLOAT abc;
    EXPECT_TRUE(platform::GlyphOutlineFont::Open(font)->GetCharABCWidths(c, &abc));
    return abc;
  }
  static double Advance(char16_t c) {
    const platform::ABCFLOAT abc = Abc(c);
    return static_cast<double>(abc.abcfA) + abc.abcfB + abc.abcfC;
  }
  RECT PathBounds() {
    agg::path_storage path;
    text->BuildTextPath(path);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    agg::bounding_rect_single(path, 0, &x1, &y1, &x2, &y2);
    return RECT{static_cast<LONG>(std::lround(x1 * 64)), static_cast<LONG>(std::lround(y1 * 64)),
                static_cast<LONG>(std::lround(x2 * 64)), static_cast<LONG>(std::lround(y2 * 64))};
  }

  CMenuObjectCoolText* text = nullptr;
};

TEST_F(CoolTextTest, GlyphsFollowEachOtherByAdvanceAndSpacing) {
  SetCaption(u"l");
  const RECT one = PathBounds();
  SetCaption(u"l\r\nl"); // line breaks are skipped
  text->GetFont()->spacing = 5;
  const RECT two = PathBounds();
  const double shift = Advance(u'l') + 5;
  EXPECT_EQ(two.left, one.left);
  EXPECT_NEAR((two.right - one.right) / 64.0, shift, 1.0 / 32);
  EXPECT_EQ(two.top, one.top);
  // The underline runs from the start to the pen, its position and size from the face.
  text->GetFont()->underline = 1;
  platform::TextFont font = InitLogFont(text->GetFont());
  const auto face = platform::GlyphOutlineFont::Open(font);
  const platform::OutlineTextMetrics outline = face->GetOutlineTextMetrics();
  const RECT underlined = PathBounds();
  EXPECT_EQ(underlined.left, 32); // half a pixel
  EXPECT_NEAR(underlined.right / 64.0, 0.5 + 2 * shift, 1.0 / 32);
  EXPECT_NEAR(underlined.top / 64.0,
              face->GetTextMetrics().descent + 0.5 + outline.underscorePosition -
                  outline.underscoreSize,
              1.0 / 32);
}

TEST_F(CoolTextTest, MeasuringLeavesTheTextRecordAlone) {
  SetCaption(u"Hi");
  text->GetText()->wordWrap = 1;
  text->GetFont()->spacing = 2.25;
  const RECT measured = text->MeasureOutlineText();
  EXPECT_EQ(text->GetText()->wordWrap, 1);
  const double width = Advance(u'H') + Advance(u'i') + 2 * 2.25;
  platform::TextFontMetrics metrics;
  ASSERT_TRUE(platform::GetTextFontMetrics(InitLogFont(text->GetFont()), &metrics));
  EXPECT_EQ(measured, (RECT{0, 0, static_cast<LONG>(std::lround(width)), metrics.height}));

  struct Case {
    double scaleX, scaleY;
    int slant;
    double outline; // 0: off
    LONG width, height;
  };
  const LONG w = measured.right, h = measured.bottom;
  const double tan20 = std::tan(20 * 3.14159265 / 180);
  const Case cases[] = {
      {2, 2, 0, 0, static_cast<LONG>(std::lround(width * 2)), 2 * h},
      {1, 1, -20, 0, w + static_cast<LONG>(std::lround(tan20 * metrics.ascent)), h},
      {1, 1, 0, 2.5, w + 3, h},
  };
  for (const Case& c : cases) {
    CPrtTransform* transform = text->GetTransform();
    transform->SetState(PropertyStateSet);
    transform->SetScaleX(c.scaleX);
    transform->SetScaleY(c.scaleY);
    transform->SetSlant(c.slant);
    CPrtOutLine* outline = text->GetOutLine();
    outline->SetState(c.outline > 0 ? PropertyStateSet : PropertyStateOff);
    outline->SetWidth(c.outline);
    EXPECT_EQ(text->MeasureOutlineText(), (RECT{0, 0, c.width, c.height})) << c.slant;
  }
  // Only line breaks: one line's height and no width, and nothing drawn.
  text->GetTransform()->SetState(PropertyStateOff);
  text->GetOutLine()->SetState(PropertyStateOff);
  SetCaption(u"\r\n");
  EXPECT_EQ(text->MeasureOutlineText(), (RECT{0, 0, 0, metrics.height}));
  PageCanvas canvas(100, 100);
  canvas.Draw(*text);
  EXPECT_TRUE(canvas.InkBox().IsEmpty());
}

TEST_F(CoolTextTest, TransformsScaleAndSlantThePath) {
  SetCaption(u"l");
  const RECT plain = PathBounds();
  CPrtTransform* transform = text->GetTransform();
  transform->SetState(PropertyStateSet);
  transform->SetScaleY(2);
  const RECT tall = PathBounds();
  // The descent offset doubles with the height: the baseline moves up by one more descent.
  platform::TextFont font = InitLogFont(text->GetFont());
  const int descent = platform::GlyphOutlineFont::Open(font)->GetTextMetrics().descent;
  // (The bounds' top is the lowest y: the baseline of "l".)
  EXPECT_NEAR(plain.top / 64.0, descent + 0.5, 0.05);
  EXPECT_NEAR(tall.top / 64.0, 2 * descent + 0.5, 0.05);
  EXPECT_NEAR((tall.bottom - tall.top) / 64.0, 2 * (plain.bottom - plain.top) / 64.0, 0.05);
  transform->SetScaleY(1);
  transform->SetSlant(-20);
  const RECT slanted = PathBounds();
  // Moved right by the slant over the ascent, then leaning left: the glyph's top stays right
  // of where it started.
  EXPECT_GT(slanted.left, 0);
  EXPECT_LT(slanted.left, plain.right);
}

TEST_F(CoolTextTest, CoverageFillsTheMeasuredBox) {
  SetCaption(u"HH");
  RECT rect;
  text->GetRect(&rect);
  ASSERT_EQ(rect.Width(), text->MeasureOutlineText().Width()); // sized to its text
  PageCanvas canvas(300, 120);
  canvas.Draw(*text);
  const RECT ink = canvas.InkBox();
  ASSERT_FALSE(ink.IsEmpty());
  platform::TextFont font = InitLogFont(text->GetFont());
  const platform::TextFontMetrics metrics =
      platform::GlyphOutlineFont::Open(font)->GetTextMetrics();
  const platform::ABCFLOAT h = Abc(u'H');
  const double capHeight = 1409.0 * 60 / 2048;
  // The measured box lies top left in the canvas, the rectangle grown by the outline's margin
  // (one pixel without an outline); the path lies half a pixel into it, the descent line on the
  // box's bottom.
  const RECT box{rect.left - 1, rect.top - 1, rect.right - 1, rect.bottom - 1};
  const double baseline = box.bottom - metrics.descent - 0.5;
  EXPECT_NEAR(ink.left, box.left + 0.5 + h.abcfA, 1.0);
  EXPECT_NEAR(ink.right, box.right + 0.5 - h.abcfC, 1.0);
  EXPECT_NEAR(ink.bottom, baseline, 1.0);
  EXPECT_NEAR(ink.top, baseline - capHeight, 1.0);
  // Solid inside: the middle of the first stem is the fill's blue.
  const int stem = static_cast<int>(box.left + 0.5 + h.abcfA + 3);
  EXPECT_EQ(canvas.Pixel(stem, (ink.top + ink.bottom) / 2), 0x0000FFu);
}

TEST_F(CoolTextTest, OutlineRimShadowAndCache) {
  SetCaption(u"I");
  CPrtOutLine* outline = text->GetOutLine();
  outline->SetState(PropertyStateSet);
  outline->SetWidth(6);
  outline->SetColor(RGB(255, 0, 0));
  PageCanvas canvas(200, 120);
  canvas.Draw(*text);
  ASSERT_NE(text->GetOutlineMask(), nullptr);
  const RECT ink = canvas.InkBox();
  const int middle = (ink.top + ink.bottom) / 2;
  // The rim of half the outline's width outside the glyph is the outline's red; the glyph is
  // the fill's blue over it.
  EXPECT_EQ(canvas.Pixel(ink.left + 1, middle), 0xFF0000u);
  EXPECT_EQ(canvas.Pixel((ink.left + ink.right) / 2, middle), 0x0000FFu);

  // A move keeps the picture; a changed record makes it again.
  const HBITMAP body = text->GetBodyBitmap();
  MoveTo(30, 20);
  RECT moved;
  text->GetRect(&moved);
  canvas.Draw(*text);
  EXPECT_EQ(text->GetBodyBitmap(), body);
  text->GetShadow()->SetState(PropertyStateSet);
  canvas.Draw(*text);
  EXPECT_NE(text->GetBodyBitmap(), body);
  outline->SetState(PropertyStateOff);
  canvas.Draw(*text);
  EXPECT_EQ(text->GetOutlineMask(), nullptr);
  // The shadow widens the drawn area.
  EXPECT_GT(text->GetCachedRect().Width(), moved.Width());
}

TEST_F(CoolTextTest, TheDefaultOutlineTextDrawsItsCaption) {
  CMenuObjectCoolText fresh; // Comic Sans MS, or the face standing in for it
  auto made = std::make_unique<CMenuObjectCoolText>();
  CMenuObjectCoolText* other = tree_test::AddChild(project, std::move(made));
  other->SetRunMode(RunModeRunning, 1);
  RECT rect;
  other->GetRect(&rect);
  EXPECT_GT(rect.Width(), 20);
  PageCanvas canvas(300, 150);
  canvas.Draw(*other);
  EXPECT_FALSE(canvas.InkBox().IsEmpty());
  EXPECT_EQ(fresh.QueryEditable(), 0);
}

} // namespace
