// Stands in for the MIDI writer until performances hold music: every
// performance is written as a file of its control track alone.

#include "entry-internal.hh"
#include "smobs.hh"
#include "vora-guile.hh"
#include "performance.hh"
#include "vora-guile-macros.hh"
#include "vora-version.hh"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Collects the bytes of one MIDI file; hands them to the host when
// destroyed.
class Memory_midi_stream
{
public:
  explicit Memory_midi_stream (std::string name) : name_ (std::move (name)) {}
  ~Memory_midi_stream ()
  {
    Buffer<unsigned char> buffer;
    buffer.bytes = std::make_shared<std::vector<unsigned char> > (
      bytes_.begin (), bytes_.end ());
    // on_midi_output catches what the host's callback throws.
    on_midi_output (name_, buffer);
  }
  Memory_midi_stream (Memory_midi_stream const &) = delete;
  Memory_midi_stream &operator= (Memory_midi_stream const &) = delete;

  void write (std::string const &bytes) { bytes_ += bytes; }

private:
  std::string name_;
  std::string bytes_;
};

std::string
be_bytes (unsigned long value, int count)
{
  std::string s;
  for (int i = count - 1; i >= 0; i--)
    s += static_cast<char> ((value >> (8 * i)) & 0xff);
  return s;
}

// A meta event at delta time 0.
std::string
meta_event (int type, std::string const &text)
{
  return std::string ("\0\xff", 2) + static_cast<char> (type)
         + static_cast<char> (text.size ()) + text;
}

void
write_control_track (std::string const &file_name)
{
  std::string banner = zem_vorantel_version_string ();
  banner.resize (std::max<size_t> (banner.size (), 30), ' ');
  std::string const track = meta_event (0x03, "control track")
                            + meta_event (0x01, "creator: ")
                            + meta_event (0x01, banner.substr (0, 127))
                            + meta_event (0x2f, "");
  Memory_midi_stream stream (file_name);
  // Format 1, one track, 384 ticks a quarter.
  stream.write ("MThd" + be_bytes (6, 4) + be_bytes (1, 2) + be_bytes (1, 2)
                + be_bytes (384, 2));
  stream.write ("MTrk" + be_bytes (track.size (), 4) + track);
}
} // namespace

VO_DEFINE (vo_performance_write, "vo:performance-write", 3, 0, 0,
           (SCM performance, SCM filename, SCM name),
           "Write @var{performance} to @var{filename} storing @var{name} as"
           " the name of the performance in the file metadata.")
{
  vo_smob_arg<Performance> (performance, 1, __func__);
  VO_ASSERT_TYPE (scm_is_string, filename, 2);
  VO_ASSERT_TYPE (scm_is_string, name, 3);
  write_control_track (vo_scm2string (filename));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_performance_headers, "vo:performance-headers", 1, 0, 0,
           (SCM performance), "Return the list of headers with the"
           " innermost first.")
{
  return vo_smob_arg<Performance> (performance, 1, __func__)
    ->get_headers ();
}
