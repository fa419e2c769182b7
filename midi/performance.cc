/*
 * Owns the audio elements of one performance and renders them as MIDI bytes for the host.
 * add_element collects, process then finds the earliest moment, and write_output builds header and
 * tracks in memory, runs the after-writing hook if there is one and passes the bytes to
 * on_midi_output. Without process the start moment stays infinite and output takes 0 instead.
 */
#include "performance.hh"
#include "request-limits.hh"

#include "audio-column.hh"
#include "audio-item.hh"
#include "audio-staff.hh"
#include "entry-internal.hh"
#include "file-name.hh"
#include "international.hh"
#include "midi-chunk.hh"
#include "midi-stream.hh"
#include "output-def.hh"
#include "passing-throw.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <algorithm>

// Infinity is the neutral start for the minimum that process takes.
Performance::Performance (bool ports)
  : start_moment_ (Rational (1, 0)), ports_ (ports)
{
}

Performance::~Performance ()
{
  for (Audio_element *e : audio_elements_)
    delete e;
}

void
Performance::derived_mark () const
{
  if (midi_)
    scm_gc_mark (midi_->self_cell ());
  scm_gc_mark (headers_);
}

void
Performance::add_element (Audio_element *element)
{
  // The destructor deletes each entry, so an element may be added only once.
  audio_elements_.push_back (element);
}

void
Performance::process ()
{
  for (Audio_element *e : audio_elements_)
    if (auto *item = dynamic_cast<Audio_item *> (e))
      if (Audio_column *column = item->get_column ())
        start_moment_ = std::min (start_moment_, column->when ());
}

void
Performance::output (Midi_stream &stream, std::string const &name) const
{
  // The header must precede the tracks. Its 384 ticks per quarter match the 1536 per whole note
  // that Midi_walker uses for lengths.
  stream.write (Midi_header (1, static_cast<int> (audio_staffs_.size ()), 384));
  debug_output (_ ("Track...") + " ", false);

  // Nothing placed in time: the file starts at tick 0.
  Moment const start
    = start_moment_.main_part_.is_infinity () ? Moment () : start_moment_;
  for (size_t i = 0; i < audio_staffs_.size (); i++)
    {
      Audio_staff *staff = audio_staffs_[i];
      if (dynamic_cast<Audio_control_track_staff *> (staff))
        for (Audio_item *item : staff->audio_items)
          if (auto *text = dynamic_cast<Audio_text *> (item))
            {
              // Only the first text item of a control track takes the name; the others keep their
              // text.
              text->text = name;
              break;
            }
      check_request_limits ();
      debug_output ("[" + std::to_string (i), true);
      staff->output (stream, static_cast<int> (i), ports_, start);
      debug_output ("]", false);
    }
}

void
Performance::write_output (std::string file_name, std::string const &name)
{
  if (file_name == "-")
    file_name = "tonda.midi";
  file_name = File_name (slashify (file_name)).to_string ();
  // The header counts tracks in 16 bits.
  if (audio_staffs_.size () > 65535)
    {
      // A count of 65536 would wrap to 0 in the header. Neither the hook nor the host is called in
      // this case.
      non_fatal_error (_f ("cannot write `%s': %zu MIDI tracks, at most 65535",
                           file_name.c_str (), audio_staffs_.size ()));
      return;
    }

  SCM const after = midi_ ? midi_->c_variable ("after-writing") : SCM_EOL;
  bool const hook = scm_is_true (scm_procedure_p (after));
  Buffer<unsigned char> buffer;
  SCM bytes = SCM_BOOL_F;
  {
    // The stream ends with this block, so its buffer is freed before the hook runs.
    auto stream = Midi_stream::create (file_name);
    message (_f ("MIDI output to `%s'...", file_name.c_str ()), true);
    output (*stream, name);
    progress_indication ("\n", false);
    std::string const &b = stream->buffer;
    if (hook)
      {
        // Held by the collector while Scheme runs.
        bytes = scm_c_make_bytevector (b.size ());
        std::copy (b.begin (), b.end (),
                   reinterpret_cast<char *> (SCM_BYTEVECTOR_CONTENTS (bytes)));
      }
    else
      buffer.bytes
        = std::make_shared<std::vector<unsigned char> > (b.begin (), b.end ());
  }

  if (hook)
    {
      vo_protected_call_unwinding (
        after, scm_list_2 (self_cell (), vo_string2scm (file_name)), "",
        SCM_UNSPECIFIED);
      auto const *data = reinterpret_cast<unsigned char const *> (
        SCM_BYTEVECTOR_CONTENTS (bytes));
      buffer.bytes = std::make_shared<std::vector<unsigned char> > (
        data, data + SCM_BYTEVECTOR_LENGTH (bytes));
      // data points into the bytevector, which must therefore stay reachable until the copy is
      // made.
      scm_remember_upto_here_1 (bytes);
    }
  // on_midi_output catches what the host's callback throws.
  on_midi_output (file_name, buffer);
}
