/*
 * Turns the log of a request, written with the library's name for the source, into one that shows
 * the user's names. with_user_names splits the log into lines, and user_line tries three forms on
 * each: the Processing line, a location prefix and the MIDI output line. A line of another form
 * passes through unchanged.
 */
#include "log-names.hh"

#include <cstdio>
#include <functional>

namespace
{
// Skips the digits at POS; false when there are none.
bool
skip_digits (const std::string &line, size_t *pos)
{
  size_t start = *pos;
  while (*pos < line.size () && line[*pos] >= '0' && line[*pos] <= '9')
    ++*pos;
  return *pos > start;
}

// True when LINE begins with NAME followed by ":LINE:COLUMN: ".
bool
is_location_prefix (const std::string &line, const std::string &name)
{
  if (line.compare (0, name.size (), name) != 0)
    return false;
  size_t pos = name.size ();
  for (int field = 0; field < 2; field++)
    {
      if (pos >= line.size () || line[pos] != ':')
        return false;
      pos++;
      if (!skip_digits (line, &pos))
        return false;
    }
  // pos may equal the line's length here, which compare accepts and reports as no match.
  return line.compare (pos, 2, ": ") == 0;
}

bool
is_hex_digit (char c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')
         || (c >= 'A' && c <= 'F');
}

// LINE with the file of "MIDI output to `FILE'..." named by OUTPUT_BASE
// when FILE is the request's base name (REQUEST_NAME less ".vo") and a
// suffix, as the host writes it; else empty.
std::string
user_midi_line (const std::string &line, const std::string &request_name,
                const std::string &output_base)
{
  const std::string head = "MIDI output to `", tail = "'...";
  const std::string base = request_name.substr (0, request_name.rfind ('.'));
  size_t const from = head.size () + base.size ();
  // The length test keeps the tail from overlapping the base. A hex digit right after the base
  // means a longer hash: base "data:1f" must not match "data:1fa.midi", while "data:1f-1.midi"
  // with the output base "song" becomes "song-1.midi".
  if (output_base.empty () || line.size () < from + tail.size ()
      || line.compare (0, head.size (), head) != 0
      || line.compare (head.size (), base.size (), base) != 0
      || line.compare (line.size () - tail.size (), tail.size (), tail) != 0
      || (from < line.size () && is_hex_digit (line[from])))
    return "";
  return head + output_base + line.substr (from);
}

std::string
user_line (const std::string &line, const std::string &request_name,
           const std::string &user_name, const std::string &output_base)
{
  if (line == "Processing `" + request_name + "'")
    return "Processing `" + user_name + "'";
  if (is_location_prefix (line, request_name))
    return user_name + line.substr (request_name.size ());
  std::string midi = user_midi_line (line, request_name, output_base);
  return midi.empty () ? line : midi;
}
} // namespace

std::string
request_source_name (const std::string &text)
{
  char hash[32];
  // Equal texts get equal names within one run; std::hash promises no more, so a name must not be
  // compared with one from another run.
  snprintf (hash, sizeof hash, "%zx", std::hash<std::string>{}(text));
  return std::string ("data:") + hash + ".vo";
}

std::string
with_user_names (const std::string &log, const std::string &request_name,
                 const std::string &user_name, const std::string &output_base)
{
  std::string shown;
  shown.reserve (log.size ());
  for (size_t start = 0; start < log.size ();)
    {
      size_t end = log.find ('\n', start);
      size_t stop = end == std::string::npos ? log.size () : end;
      shown += user_line (log.substr (start, stop - start), request_name,
                          user_name, output_base);
      // A last line without a newline ends here, so the result gains none that the log lacked.
      if (end == std::string::npos)
        break;
      shown += '\n';
      start = end + 1;
    }
  return shown;
}
