// The outline tables of the text faces: every key names a glyph of its
// face as FreeType reads it, in the face's units, under the face's
// lower-cased PostScript name.
#include "font-files.hh"

#include FT_FONT_FORMATS_H

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace
{
const char *const texgyre = "/usr/share/texmf/fonts/opentype/public/tex-gyre/";
const char *const dejavu = "/usr/share/fonts/truetype/dejavu/";

// Three families in four styles plus the six DejaVu files make 18 faces.
std::vector<std::string>
faces ()
{
  std::vector<std::string> files;
  for (const char *family : {"schola", "heros", "cursor"})
    for (const char *style : {"regular", "bold", "italic", "bolditalic"})
      files.push_back (std::string (texgyre) + "texgyre" + family + "-" + style
                       + ".otf");
  for (const char *name : {"Serif", "Serif-Bold", "Sans", "Sans-Bold",
                           "SansMono", "SansMono-Bold"})
    files.push_back (std::string (dejavu) + "DejaVu" + name + ".ttf");
  return files;
}

std::string
lower (std::string s)
{
  // The cast matters: std::tolower is undefined for a negative char.
  for (char &c : s)
    c = static_cast<char> (std::tolower (static_cast<unsigned char> (c)));
  return s;
}

// The digits of "(units-per-em . N)", or "" for another line.
std::string
units_per_em (std::string const &line)
{
  std::string const head = "(units-per-em . ";
  // The head is 16 characters long, so the line needs at least 18 to hold one digit and the
  // bracket. "(units-per-em . 1000)" has 21, which leaves 21 - 16 - 1 = 4 characters, "1000". A
  // non-empty result is therefore all digits, as std::stoi needs below.
  if (line.size () <= head.size () + 1 || line.rfind (head, 0) != 0
      || line.back () != ')')
    return "";
  std::string const n = line.substr (head.size (), line.size () - head.size () - 1);
  for (char c : n)
    if (!std::isdigit (static_cast<unsigned char> (c)))
      return "";
  return n;
}

// The key of ("KEY" . "PATH"), escapes kept, in *KEY; false for another
// line.  Scanned by hand: the lines are long, and a backtracking matcher
// runs out of stack on them.
bool
entry_key (std::string const &line, std::string *key)
{
  if (line.rfind ("(\"", 0) != 0)
    return false;
  size_t i = 2;
  // A backslash takes the next character with it, so an escaped quote does not end the key; a line
  // that ends on the backslash fails.
  for (; i < line.size () && line[i] != '"'; i++)
    if (line[i] == '\\' && ++i == line.size ())
      return false;
  if (i == line.size ())
    return false;
  *key = line.substr (2, i - 2);
  // From here a false return leaves *KEY already written, so callers may use it only on true.
  std::string const middle = "\" . \"";
  if (line.compare (i, middle.size (), middle) != 0)
    return false;
  size_t const path = i + middle.size ();
  // The length test keeps the opening quote of the path from doubling as its closing one: in ("A"
  // . ") path is 8 and the size 9, so it fails.
  if (line.size () < path + 2 || line.compare (line.size () - 2, 2, "\")") != 0)
    return false;
  // The first quote in the path must be the closing one; even an escaped quote inside it is
  // refused.
  return line.find ('"', path) == line.size () - 2;
}
} // namespace

TEST (Text_paths, KeysNameGlyphsOfTheirFaces)
{
  FT_Library library;
  ASSERT_EQ (FT_Init_FreeType (&library), 0);
  for (std::string const &file : faces ())
    {
      FT_Face face;
      ASSERT_EQ (FT_New_Face (library, file.c_str (), 0, &face), 0) << file;
      std::string const ps = lower (FT_Get_Postscript_Name (face));
      std::ifstream in (font_datadir () + "/fonts/svg/" + ps + ".paths");
      ASSERT_TRUE (in) << ps << ".paths";
      bool const truetype = std::string (FT_Get_Font_Format (face)) == "TrueType";
      std::string line;
      int keys = 0;
      bool units = false;
      while (std::getline (in, line))
        {
          // Each line must be one of the two kinds; a blank one counts as a failure too.
          std::string const upem = units_per_em (line);
          std::string name;
          if (!upem.empty ())
            {
              EXPECT_EQ (std::stoi (upem), face->units_per_EM) << ps;
              units = true;
            }
          else if (entry_key (line, &name))
            {
              keys++;
              // The ten letters of the prefix are cut off and the rest read as hexadecimal:
              // glyphIndex1F is glyph 31. Other names go through FreeType, whose 0 means not found
              // but is also the index of .notdef, hence the exception.
              if (truetype && name.rfind ("glyphIndex", 0) == 0)
                EXPECT_LT (std::stoul (name.substr (10), nullptr, 16),
                           static_cast<unsigned long> (face->num_glyphs))
                  << ps << " " << name;
              else
                EXPECT_TRUE (FT_Get_Name_Index (face, name.c_str ()) != 0
                             || name == ".notdef")
                  << ps << " " << name;
            }
          else
            ADD_FAILURE () << ps << ": " << line.substr (0, 60);
        }
      // An empty table passes the loop untouched; these two checks catch it.
      EXPECT_TRUE (units) << ps;
      EXPECT_GT (keys, 200) << ps;
      FT_Done_Face (face);
    }
  FT_Done_FreeType (library);
}
