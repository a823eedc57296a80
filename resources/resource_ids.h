// Numeric resource identifiers, shared by the resource script and the code, in bands by kind.
// The icon group "MAINICON" and the pack archive "DADI21_22" (RCDATA) are named, not numbered.
#pragma once

// 200-299: bitmaps
#define IDB_FOLDER_TREE 200  // SpeedButton1: 32 x 16, 16 colours, two 16 x 16 states, olive transparent

// 300-399: pictures (RCDATA, encoded, decoded with WIC)
#define IDR_PACK_PICTURE 300  // Image1: 400 x 400 progressive JPEG
#define IDR_GLYPH_OK 301      // stock OK button glyph, 16 x 16 PNG with alpha
#define IDR_GLYPH_CLOSE 302   // stock Close button glyph, 16 x 16 PNG with alpha

// 400-499: documents (RCDATA)
#define IDR_ABOUT_DOCUMENT 400  // the about window's RTF document
