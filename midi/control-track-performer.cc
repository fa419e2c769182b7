/*
 * Creates the control track at the start, fills it with fixed texts, and adds the tempos and time
 * signatures that other performers announce. The track is made in initialize, which the other
 * steps rely on, and gets its end moment in finalize.
 */
#include "audio-item.hh"
#include "audio-staff.hh"
#include "performer.hh"
#include "string-convert.hh"
#include "vora-version.hh"

#include <string>

// Makes the control track, the first MIDI track, and collects the tempo
// and time-signature items into it.
class Control_track_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Control_track_performer);

public:
  void initialize () override;
  void finalize () override;
  void acknowledge_audio_element (Audio_element_info info) override;

private:
  void add_text (Audio_text::Type type, std::string const &text);

  // Null until initialize has run; the performance owns the track.
  Audio_control_track_staff *control_track_ = nullptr;
};

Control_track_performer::Control_track_performer (Context *c) : Performer (c)
{
}

void
Control_track_performer::boot ()
{
}

void
Control_track_performer::add_text (Audio_text::Type type,
                                   std::string const &text)
{
  // The text is both placed in the track and announced, so the track must exist by now.
  Audio_text *t = new Audio_text (type, text);
  control_track_->add_audio_item (t);
  announce_element (Audio_element_info (t, nullptr));
}

void
Control_track_performer::initialize ()
{
  control_track_ = new Audio_control_track_staff;
  announce_element (Audio_element_info (control_track_, nullptr));
  // Has to stay the first text, as the performance names the file through it.
  add_text (Audio_text::TRACK_NAME, "control track");
  add_text (Audio_text::TEXT, "creator: ");
  add_text (Audio_text::TEXT,
            String_convert::pad_to (zem_vorantel_version_string (), 30));
}

void
Control_track_performer::acknowledge_audio_element (Audio_element_info info)
{
  // Elements announced before the track exists are passed over.
  if (!control_track_)
    return;
  // Elements of other types are left alone.
  if (Audio_tempo *t = dynamic_cast<Audio_tempo *> (info.elem_))
    control_track_->add_audio_item (t);
  else if (Audio_time_signature *s
           = dynamic_cast<Audio_time_signature *> (info.elem_))
    control_track_->add_audio_item (s);
}

void
Control_track_performer::finalize ()
{
  if (control_track_)
    control_track_->end_moment = now_mom ();
}

VO_ADD_TRANSLATOR (Control_track_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */ "",
                   /* write */ "");
