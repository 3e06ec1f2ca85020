#include "platform/text/rtf_picture_p.h"

#include "platform/text/rtf_document_builder_p.h"
#include "platform/text/rtf_reader.h"
#include "platform/text/rtf_tokenizer_p.h"

#include <QCache>
#include <algorithm>

namespace platform::rtf {

namespace {

constexpr EmbeddedPictureLimits kLimits{kRtfMaxPictureSide, kRtfMaxPicturePixels};

// Pictures decoded lately, by kind and bytes: a text that is loaded again and again (drawn
// objects load theirs on every draw) decodes each picture once.
QCache<QByteArray, QImage>& DecodedPictures() {
  static QCache<QByteArray, QImage> cache(kRtfPictureCachePixels);
  return cache;
}

QImage Decode(const PictureGroup& p, PixelBudget& budget) {
  const QByteArray key = p.keyword.toLatin1() + '\0' + p.data;
  if (const QImage* cached = DecodedPictures().object(key)) {
    if (!budget.Take(static_cast<long long>(cached->width()) * cached->height())) return {};
    return *cached;
  }
  QImage image = DecodeEmbeddedPicture(p.kind, p.data, kLimits, budget);
  const long long pixels = static_cast<long long>(image.width()) * image.height();
  if (!image.isNull() && pixels <= kRtfPictureCachePixels)
    DecodedPictures().insert(key, new QImage(image), static_cast<qsizetype>(pixels));
  return image;
}

} // namespace

void PictureGroup::AddHexDigit(char16_t c) {
  const int v = HexDigitValue(c);
  if (v < 0) return;
  if (nibble < 0) {
    nibble = v;
    return;
  }
  AddByte(static_cast<char>((nibble << 4) | v));
  nibble = -1;
}

void PictureGroup::AddByte(char b) {
  if (tooLarge) return;
  if (static_cast<std::size_t>(data.size()) >= kRtfMaxPictureBytes) {
    tooLarge = true;
    data = QByteArray();
    return;
  }
  data.append(b);
}

void PictureGroup::ApplyWord(const Keyword& k, bool hasParam, int param) {
  if (k.kind == KeywordKind::PictureKind) {
    kind = k.As<EmbeddedPictureKind>();
    keyword = QString::fromLatin1(k.word.data(), static_cast<qsizetype>(k.word.size()));
    if (hasParam) keyword += QString::number(param);
    return;
  }
  if (k.kind != KeywordKind::PictureSize) return;
  switch (k.As<PictureSize>()) {
  case PictureSize::Width:
    picw = param;
    break;
  case PictureSize::Height:
    pich = param;
    break;
  case PictureSize::GoalWidth:
    goalw = param;
    break;
  case PictureSize::GoalHeight:
    goalh = param;
    break;
  case PictureSize::ScaleX:
    scalex = param;
    break;
  case PictureSize::ScaleY:
    scaley = param;
    break;
  }
}

void PlacePicture(const PictureGroup& p, DocumentBuilder& builder, PixelBudget& budget) {
  if (p.kind == EmbeddedPictureKind::None || p.tooLarge || p.data.isEmpty()) return;
  if (p.ch.hidden) return;
  QImage image = Decode(p, budget);
  const bool shown = !image.isNull();
  // Size on the page: the goal size in twips, else the picture's own size.
  double w = 0, h = 0;
  if (p.goalw > 0 && p.goalh > 0) {
    w = p.goalw / kTwipsPerPixel;
    h = p.goalh / kTwipsPerPixel;
  } else if (shown) {
    w = image.width();
    h = image.height();
  } else if (p.picw > 0 && p.pich > 0) {
    const bool metafile = p.kind == EmbeddedPictureKind::Wmf || p.kind == EmbeddedPictureKind::Emf;
    // Metafiles give their size in hundredths of a millimetre, bitmaps in pixels.
    w = metafile ? p.picw * 96.0 / 2540.0 : p.picw;
    h = metafile ? p.pich * 96.0 / 2540.0 : p.pich;
  }
  w = w * std::clamp(p.scalex, 1, 10000) / 100.0;
  h = h * std::clamp(p.scaley, 1, 10000) / 100.0;
  if (!(w >= 1 && h >= 1)) return;
  w = std::min(w, static_cast<double>(kRtfMaxPictureSide));
  h = std::min(h, static_cast<double>(kRtfMaxPictureSide));
  if (!shown) {
    // Shown as a blank of its size (one transparent pixel drawn at the size of the format).
    image = QImage(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
  }
  const QString name = builder.AddImageResource(image);
  QTextImageFormat f;
  f.merge(builder.CharFormat(p.ch));
  f.setName(name);
  f.setWidth(w);
  f.setHeight(h);
  // The stored bytes go back out as they came, whether the picture is shown or not.
  f.setProperty(kPictureKind, p.keyword);
  f.setProperty(kPictureData, p.data);
  f.setProperty(kPictureWidth, p.picw);
  f.setProperty(kPictureHeight, p.pich);
  builder.InsertImage(f);
}

} // namespace platform::rtf
