/*
 * Collects the lyric events of a step and announces at most one lyric text for them, taken from
 * the first event.
 */
#include "audio-item.hh"
#include "context.hh"
#include "performer.hh"
#include "stream-event.hh"
#include "vora-guile.hh"

#include <vector>

// Writes the syllables of a lyrics line as MIDI lyric texts.
class Lyric_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Lyric_performer);

public:
  void process_music ();
  // Also drops events heard in a step whose process_music did not run, so that they cannot turn up
  // later.
  void stop_translation_timestep () { lyric_events_.clear (); }
  void listen_lyric (Stream_event *ev) { lyric_events_.push_back (ev); }

private:
  std::vector<Stream_event *> lyric_events_;
};

Lyric_performer::Lyric_performer (Context *c) : Performer (c) {}

void
Lyric_performer::boot ()
{
  VO_ADD_LISTENER (Lyric_performer, lyric);
}

void
Lyric_performer::process_music ()
{
  if (lyric_events_.empty ())
    return;
  // Later events of the step are dropped by the clear below, even when the first one has no text
  // to write.
  Stream_event *ev = lyric_events_.front ();
  SCM const text = get_property (ev, "text");
  if (scm_is_string (text) && scm_c_string_length (text) > 0)
    announce_element (Audio_element_info (
      new Audio_text (Audio_text::LYRIC, vo_scm2string (text)), ev));
  lyric_events_.clear ();
}

VO_ADD_TRANSLATOR (Lyric_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */ "",
                   /* write */ "");
