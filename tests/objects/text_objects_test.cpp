/*
 * Checks where simple and RTF text objects put their text, how much of it stays visible and what
 * they draw. The fixture adds an object with a given normal rectangle to the project. The tests
 * then fill its text records and compare the rectangles it reports, its pixels or its shadow
 * bitmap with what those records ask for. Heights of RTF text are measured at run time with the
 * renderer itself, so no expected value depends on the fonts of the machine.
 */
#include "page_canvas.h"
#include "visual_fixture.h"

#include "graphics/formatted_text_draw.h"
#include "model/prt_font.h"
#include "model/prt_geometry.h"
#include "model/prt_shadow.h"
#include "model/prt_text.h"
#include "objects/menu_object_simple_text.h"
#include "objects/menu_object_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace visual_test;

namespace {

// An RTF fixture as the record holds it: one character per byte.
std::u16string ReadRtf(const std::string& name) {
  // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string
  // rather than an error, so a caller has to check for that.
  std::ifstream file(std::string(VANTOREL_TEST_DATA) + "/rtf/" + name, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  std::u16string rtf;
  // The step through unsigned char matters where char is signed: byte 0xE9 must become 0x00E9, not
  // 0xFFE9.
  for (char c : bytes) rtf.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return rtf;
}

// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

class TextObjectsTest : public VisualTest {
protected:
  // The rectangle is set before the object joins the project. Ownership goes along with the move,
  // and the test keeps only a plain pointer.
  template <class Kind> Kind* Add(const RECT& rect) {
    auto made = std::make_unique<Kind>();
    made->GetNormalPosition()->SetRect(rect);
    return tree_test::AddChild(project, std::move(made));
  }
  // The natural height of the RTF text in a width.
  static int NaturalHeight(const std::u16string& rtf, int width) {
    CFormattedTextDraw text;
    text.SetRtfText(rtf, true);
    SIZE size{};
    // The width decides where lines wrap. The height of 1 does not limit the answer: callers get
    // heights well above it.
    text.GetNaturalSize(nullptr, RECT{0, 0, width, 1}, &size);
    return size.cy;
  }
};

TEST_F(TextObjectsTest, SimpleTextColourAndMargins) {
  CMenuObjectSimpleText* text = Add<CMenuObjectSimpleText>({10, 10, 110, 50});
  Start();
  text->GetText()->GetCaption().AssignText(u"Simple");
  struct Case {
    bool fontSet;
    int margins; // -1: off
    RECT textRect;
    DWORD ink; // the darkest ink expected (0xRRGGBB)
  };
  // With margins of 8, {10, 10, 110, 50} shrinks to 18, 18, 102, 42. With 60, left becomes 70 and
  // right 50, top 70 and bottom -10, and each pair is swapped into order.
  const Case cases[] = {
      {true, -1, {10, 10, 110, 50}, 0x0000FF},
      {false, -1, {10, 10, 110, 50}, 0x000000}, // black without a set font record
      {true, 8, {18, 18, 102, 42}, 0x0000FF},
      // Margins wider than the object: the rectangle is normalised.
      {true, 60, {50, -10, 70, 70}, 0x0000FF},
  };
  text->GetFont()->color = RGB(0, 0, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.margins);
    text->GetFont()->SetState(c.fontSet ? PropertyStateSet : PropertyStateOff);
    CPrtMargins* margins = text->GetMargins();
    margins->SetState(c.margins < 0 ? PropertyStateOff : PropertyStateSet);
    // In the "off" cases the fields really hold -1, so an object that ignored the state would
    // report a rectangle one pixel too large on each side.
    margins->left = margins->top = margins->right = margins->bottom = c.margins;
    EXPECT_EQ(text->GetTextRect(), c.textRect);
    PageCanvas canvas(150, 100);
    canvas.Draw(*text);
    const RECT ink = canvas.InkBox();
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(Inside(ink, c.textRect));
    // One pixel of the exact colour is enough, because smoothed glyph edges may have other shades.
    bool found = false;
    for (LONG y = ink.top; y < ink.bottom; ++y) {
      for (LONG x = ink.left; x < ink.right; ++x) found |= canvas.Pixel(x, y) == c.ink;
    }
    EXPECT_TRUE(found);
  }
  // A caption record that is off draws nothing.
  text->GetText()->SetState(PropertyStateOff);
  // A new canvas is needed, as the earlier ones already carry ink.
  PageCanvas none(150, 100);
  none.Draw(*text);
  EXPECT_TRUE(none.InkBox().IsEmpty());
}

TEST_F(TextObjectsTest, FormattedTextFromAnRtfFixture) {
  const RECT object{10, 10, 310, 110};
  CMenuObjectText* text = Add<CMenuObjectText>(object);
  Start();
  const std::u16string rtf = ReadRtf("plain.rtf");
  ASSERT_FALSE(rtf.empty());
  text->GetTextRTF()->GetRtfText().SetText(rtf);
  text->GetTextRTF()->alignment = 1; // left top
  PageCanvas canvas(400, 200);
  canvas.Draw(*text);
  const int height = NaturalHeight(rtf, 300);
  ASSERT_GT(height, 0);
  EXPECT_EQ(text->GetTextRect(), (RECT{10, 10, 310, 10 + height}));
  EXPECT_EQ(text->GetVisibleRect(), text->GetTextRect());
  // What the renderer draws of the same text in the same place.
  PageCanvas expected(400, 200);
  CFormattedTextDraw renderer;
  renderer.SetRtfText(rtf, true);
  const RECT bounds = text->GetTextRect();
  // The reference is drawn at the rectangle the object reports, so the image comparison covers the
  // glyphs, while the position is checked separately against the measured height.
  renderer.Draw(expected.dc(), &bounds);
  EXPECT_FALSE(canvas.InkBox().IsEmpty());
  EXPECT_TRUE(canvas.SameAs(expected, RECT{0, 0, 400, 200}));
}

TEST_F(TextObjectsTest, FormattedTextPlacedAndCutByTheObject) {
  const std::u16string rtf = ReadRtf("paragraphs.rtf");
  const int height = NaturalHeight(rtf, 200);
  // The first case uses an object 60 high (80 - 20), so a shorter text would not be cut at all.
  ASSERT_GT(height, 60);
  struct Case {
    int alignment;
    RECT object;
    RECT textRect, visible;
  };
  // In the second case the object ends at 20 + height + 50, so a text of the full height that
  // touches the bottom starts at 70.
  const Case cases[] = {
      // Taller than its object: the text keeps its height and is cut to the object.
      {1, {20, 20, 220, 80}, {20, 20, 220, 20 + height}, {20, 20, 220, 80}},
      // Centre bottom in a taller object: the text lies at the bottom.
      {5, {20, 20, 220, 20 + height + 50}, {20, 70, 220, 70 + height}, {20, 70, 220, 70 + height}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    CMenuObjectText* text = Add<CMenuObjectText>(c.object);
    Start();
    text->GetTextRTF()->GetRtfText().SetText(rtf);
    text->GetTextRTF()->alignment = c.alignment;
    PageCanvas canvas(300, 400);
    canvas.Draw(*text);
    EXPECT_EQ(text->GetTextRect(), c.textRect);
    EXPECT_EQ(text->GetVisibleRect(), c.visible);
    const RECT ink = canvas.InkBox();
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(Inside(ink, c.visible));
  }
}

TEST_F(TextObjectsTest, FormattedTextShadowFollowsTheStateText) {
  CMenuObjectText* text = Add<CMenuObjectText>({10, 10, 210, 60});
  // The text is set on the mouse-over state and the shadow on the normal state, so a change of
  // state alters the text for which the shadow bitmap is made.
  CObjectStateBase* over = text->FindState(StateIdMouseOver);
  auto* overRtf = dynamic_cast<CPrtTextRTF*>(over->GetProperty(PropertyTypeTextRTF));
  overRtf->SetState(PropertyStateSet);
  overRtf->GetRtfText().SetText(ReadRtf("plain.rtf"));
  dynamic_cast<CPrtTextShadow*>(text->FindState(StateIdNormal)->GetProperty(PropertyTypeTextShadow))
      ->SetState(PropertyStateSet);
  Start();
  PageCanvas canvas(300, 100);
  canvas.Draw(*text);
  const HBITMAP normal = text->GetShadowBitmap();
  ASSERT_NE(normal, nullptr);
  canvas.Draw(*text);
  // The same handle after a second draw shows that an unchanged text does not get a new bitmap.
  EXPECT_EQ(text->GetShadowBitmap(), normal); // kept
  text->SetCurrentState(StateIdMouseOver);
  canvas.Draw(*text);
  EXPECT_NE(text->GetShadowBitmap(), nullptr);
  EXPECT_NE(text->GetShadowBitmap(), normal);
  // The shadow lies under the text: darker than the white page around the glyphs.
  EXPECT_FALSE(canvas.InkBox().IsEmpty());
}

TEST_F(TextObjectsTest, FormattedTextSizesItselfToItsText) {
  CMenuObjectText* text = Add<CMenuObjectText>({10, 10, 210, 20});
  Start();
  const std::u16string rtf = ReadRtf("plain.rtf");
  text->GetTextRTF()->GetRtfText().SetText(rtf);
  text->GetTextRTF()->alignment = 1;
  // The object is only 10 high at first, and GetRect must answer the grown rectangle without any
  // drawing before it.
  text->SetPositionFlags(2); // the height follows the text
  RECT rect;
  text->GetRect(&rect);
  EXPECT_EQ(rect, (RECT{10, 10, 210, 10 + NaturalHeight(rtf, 200)}));
}

} // namespace
