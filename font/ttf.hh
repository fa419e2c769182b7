// TrueType fonts as PostScript Type 42 font programs.
#ifndef TTF_HH
#define TTF_HH

#include "freetype.hh"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// One table of a face, in the order FreeType enumerates them.
struct Sfnt_table
{
  uint32_t tag;
  uint32_t length;
};

// The checksum of a table's BYTES (zero-padded); head's
// checkSumAdjustment counts as zero.
uint32_t sfnt_table_checksum (std::string const &bytes, bool is_head);
// A table directory for TABLES with their CHECKSUMS, tables laid out
// after it in order, each on a multiple of 4.
std::string sfnt_directory (std::vector<Sfnt_table> const &tables,
                            std::vector<uint32_t> const &checksums);
// The string lengths that cut a table of LENGTH bytes; with GLYF_CUT a
// glyf table is cut between the glyphs of FACE.
std::vector<uint32_t> t42_chunks (FT_Face face, uint32_t length,
                                  bool glyf_cut, uint32_t head_length,
                                  uint32_t loca_length);
// One table as hexadecimal strings of the sfnts array.
void t42_write_table (std::ostream &stream, FT_Face face,
                      unsigned char const *buffer, size_t length,
                      bool is_glyf, uint32_t head_length,
                      uint32_t loca_length);
// The Type 42 font program of FACE; "" after a warning for a face that
// is not TrueType or lacks a table the header needs.
std::string t42_font_program (FT_Face face, std::string const &file_name);

#endif // TTF_HH
