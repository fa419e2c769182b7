/*
 * Rewrites a PFB font as PFA by walking its segments twice. The first walk checks headers and
 * lengths against the data up to the end marker, so the second can index and copy without bounds
 * checks; both must advance by the same six header bytes plus length. Text segments are copied,
 * binary ones become hexadecimal digits.
 */
#include "pfb.hh"

#include "international.hh"
#include "warn.hh"

#include <cstdint>

namespace
{
// Little-endian: bytes 00 02 00 00 make 512. Widening before the shift keeps a high top byte from
// overflowing int.
uint64_t
segment_length (unsigned char const *p)
{
  return uint64_t (p[0]) | uint64_t (p[1]) << 8 | uint64_t (p[2]) << 16
         | uint64_t (p[3]) << 24;
}

// The first fault of the segment chain, or null.
char const *
chain_fault (unsigned char const *data, uint64_t size)
{
  for (uint64_t p = 0; p < size;)
    {
      if (data[p] != 0x80 || size - p < 2)
        return "Segment header of the Type 1 (PFB) font is broken.";
      int const type = data[p + 1];
      // The end marker has no length field, and whatever follows it is ignored.
      if (type == 3)
        return nullptr;
      bool const known = type == 1 || type == 2;
      if (size - p < 6)
        return known ? "Segment length of the Type 1 (PFB) font is too long."
                     : "Segment type of the Type 1 (PFB) font is unknown.";
      uint64_t const length = segment_length (data + p + 2);
      // Subtracting from the size, with six bytes known to remain, cannot wrap.
      if (length > size - p - 6)
        return "Segment length of the Type 1 (PFB) font is too long.";
      if (!known)
        return "Segment type of the Type 1 (PFB) font is unknown.";
      p += 6 + length;
    }
  // Data that stops exactly at a segment's end passes without an end marker, as does empty input.
  return nullptr;
}
} // namespace

std::string
pfb2pfa (std::string const &pfb)
{
  unsigned char const *data
    = reinterpret_cast<unsigned char const *> (pfb.data ());
  uint64_t const size = pfb.size ();
  if (char const *fault = chain_fault (data, size))
    error (_ (fault));

  static char const digits[] = "0123456789abcdef";
  std::string pfa;
  for (uint64_t p = 0; p < size;)
    {
      int const type = data[p + 1];
      if (type == 3)
        break;
      uint64_t const length = segment_length (data + p + 2);
      unsigned char const *segment = data + p + 6;
      if (type == 1)
        pfa.append (reinterpret_cast<char const *> (segment), length);
      else
        for (uint64_t i = 0; i < length; i++)
          {
            pfa += digits[segment[i] >> 4];
            pfa += digits[segment[i] & 15];
            // Lines of 32 bytes end with the segment.
            if ((length - i) % 32 == 0)
              pfa += '\n';
          }
      p += 6 + length;
    }
  return pfa;
}
