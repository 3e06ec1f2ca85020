#!/usr/bin/env bash
# Makes the picture fixtures of the imaging tests. Needs ImageMagick, libjpeg-turbo-progs,
# libtiff-tools, libopenjp2-tools, pstoedit and python3; none of them is needed to run the tests.
# Run from this folder. The files are committed; run again only to change them.
set -euo pipefail

# The reference pictures (decoded in the tests through Qt's reader).
convert -size 16x12 xc:'#ffffff' \
  -fill '#e00000' -draw 'rectangle 0,0 7,5' -fill '#00c000' -draw 'rectangle 8,0 15,5' \
  -fill '#0000d0' -draw 'rectangle 0,6 7,11' -fill '#f0c020' -draw 'rectangle 8,6 15,11' \
  \( -size 6x4 xc:gray50 -channel R -fx 'i/5' -channel G -fx 'j/3' +channel \) \
  -geometry +5+4 -composite \
  -fill '#000000' -draw 'point 1,1' -fill '#ffffff' -draw 'point 14,10' \
  -define png:exclude-chunks=date,time PNG24:picture.png
convert picture.png -alpha set -channel A -fx 'i>=8&&j<6 ? 0.5 : (i<8&&j>=6 ? 0 : 1)' +channel \
  -define png:exclude-chunks=date,time PNG32:alpha.png
convert picture.png -transparent '#0000d0' \
  -define png:exclude-chunks=date,time PNG32:transparent.png
convert -size 16x12 xc:white -fill black -draw 'rectangle 0,0 7,5' -draw 'rectangle 8,6 15,11' \
  -draw 'point 12,2' -draw 'line 0,11 5,6' -monochrome \
  -define png:exclude-chunks=date,time PNG24:mono.png

# BMP
convert picture.png BMP3:bmp_24.bmp
convert picture.png -type palette -compress None BMP3:bmp_8.bmp
convert picture.png -colors 16 -type palette BMP3:bmp_4.bmp
convert bmp_4.bmp -define png:exclude-chunks=date,time PNG24:bmp_4.png
convert picture.png -type palette -compress RLE BMP3:bmp_rle8.bmp
convert picture.png -define bmp:subtype=RGB565 BMP:bmp_565.bmp
convert picture.png -define bmp:subtype=RGB555 BMP:bmp_555.bmp
convert alpha.png BMP:bmp_32_alpha.bmp
convert picture.png BMP2:bmp_os2.bmp
convert mono.png -monochrome BMP3:bmp_1.bmp
# top-down rows: a negative height written by python from bmp_24.bmp
python3 - <<'PY'
import struct
b = bytearray(open('bmp_24.bmp', 'rb').read())
off = struct.unpack_from('<I', b, 10)[0]
w, h = struct.unpack_from('<ii', b, 18)
stride = (w * 3 + 3) // 4 * 4
rows = [b[off + i * stride: off + (i + 1) * stride] for i in range(h)]
b[off:off + stride * h] = b''.join(reversed(rows))
struct.pack_into('<i', b, 22, -h)
open('bmp_topdown.bmp', 'wb').write(b)
PY

# GIF
convert picture.png GIF:gif_picture.gif
convert transparent.png GIF:gif_transparent.gif
convert picture.png -interlace GIF GIF:gif_interlaced.gif
convert -delay 10 picture.png mono.png -loop 0 GIF:gif_animated.gif

# JPEG (lossy)
convert picture.png PPM:- | cjpeg -quality 95 -sample 1x1 > jpeg_baseline.jpg
convert picture.png PPM:- | cjpeg -quality 95 -sample 1x1 -progressive > jpeg_progressive.jpg
convert picture.png PPM:- | cjpeg -quality 95 -sample 2x2 > jpeg_420.jpg
convert picture.png -colorspace Gray PGM:- | cjpeg -quality 95 -grayscale > jpeg_grey.jpg
convert picture.png -quality 95 -sampling-factor 1x1 -colorspace CMYK JPEG:jpeg_cmyk.jpg
convert picture.png -colorspace Gray -define png:exclude-chunks=date,time PNG24:grey.png

# PNG variants
convert transparent.png -define png:exclude-chunks=date,time PNG8:png_palette_trns.png
convert alpha.png -depth 16 -define png:exclude-chunks=date,time PNG64:png_rgba16.png
convert picture.png -interlace PNG -define png:exclude-chunks=date,time PNG24:png_interlaced.png
convert mono.png -define png:exclude-chunks=date,time -define png:bit-depth=1 \
  -define png:color-type=0 png_grey1.png

# TIFF
convert picture.png -compress None TIFF:tiff_plain.tif
tiffcp -c lzw tiff_plain.tif tiff_lzw.tif
tiffcp -c zip tiff_plain.tif tiff_deflate.tif
convert alpha.png -compress None TIFF:tiff_alpha.tif
convert picture.png -type palette TIFF:tiff_palette.tif
convert mono.png -type bilevel -depth 1 -compress None TIFF:mono_plain.tif
tiffcp -c g4 mono_plain.tif tiff_g4.tif
rm mono_plain.tif

# Icons and cursors: the largest image is the picture
convert picture.png -resize 8x6 small.png
convert small.png picture.png ICO:ico_two_sizes.ico
convert transparent.png -type PaletteAlpha ICO:ico_mask.ico
convert alpha.png CUR:cur_alpha.cur
rm small.png

# TGA. ImageMagick stores the rows in memory order whatever origin it writes: -flip makes
# bottom-up files, -orient TopLeft top-down ones (checked with netpbm's tgatoppm).
convert picture.png -flip -compress None TGA:tga_plain.tga
convert picture.png -orient TopLeft -compress RLE TGA:tga_rle.tga
convert alpha.png -orient TopLeft TGA:tga_alpha.tga
convert picture.png -flip -type palette -compress None TGA:tga_mapped.tga
convert grey.png -flip -type grayscale -compress None TGA:tga_grey.tga

# PCX
convert picture.png PCX:pcx_24.pcx
convert picture.png -type palette PCX:pcx_8.pcx
convert mono.png -monochrome PCX:pcx_1.pcx

# WBMP
convert mono.png WBMP:wbmp_mono.wbmp

# JPEG-2000 (lossless). opj_compress reads PNG files with a gamma of its own: it is given PPM
# and TIFF instead.
convert picture.png PPM:picture.ppm
convert alpha.png -compress None TIFF:alpha_plain.tif
opj_compress -n 3 -i picture.ppm -o jp2_picture.jp2 > /dev/null
opj_compress -n 3 -i picture.ppm -o jp2_codestream.j2k > /dev/null
opj_compress -n 3 -i alpha_plain.tif -o jp2_alpha.jp2 > /dev/null
rm picture.ppm alpha_plain.tif

# MNG (lossless) and JNG (lossy)
convert picture.png MNG:mng_picture.mng
convert picture.png -quality 95 JNG:jng_picture.jng

# EMF (recognised, not decoded): a PostScript square through pstoedit
printf '%%!PS\n0 0 1 setrgbcolor 10 10 50 50 rectfill showpage\n' > square.ps
pstoedit -q -f emf square.ps emf_square.emf > /dev/null 2>&1
rm square.ps

# What the metafile of make_fixtures.py draws: the picture's rectangles in flat colours.
convert -size 16x12 xc:'#ffffff' \
  -fill '#e00000' -draw 'rectangle 0,0 7,5' -fill '#00c000' -draw 'rectangle 8,0 15,5' \
  -fill '#0000d0' -draw 'rectangle 0,6 7,11' -fill '#f0c020' -draw 'rectangle 8,6 15,11' \
  -fill '#808080' -draw 'rectangle 5,4 10,7' \
  -define png:exclude-chunks=date,time PNG24:wmf_picture.png

# Formats without a Debian writer: written by make_fixtures.py (WMF, SKA, DNG).
python3 make_fixtures.py
