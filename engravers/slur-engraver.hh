#ifndef SLUR_ENGRAVER_HH
#define SLUR_ENGRAVER_HH

#include "engraver.hh"

#include <map>
#include <string>
#include <vector>

class Spanner;

// Slur requests into slur spanners, paired by spanner-id, bounded by the
// columns and heads they span.
class Slur_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Slur_engraver);

public:
  // One queued request, with the note whose articulation it was.
  struct Event_info
  {
    Stream_event *slur_event = nullptr;
    Stream_event *note_event = nullptr;
  };

  ~Slur_engraver () override = default;

  void listen_slur (Stream_event *ev);
  void listen_note (Stream_event *ev);
  void listen_note_slur (Stream_event *ev, Stream_event *note);
  void acknowledge_note_column (Grob_info info);
  void acknowledge_script (Grob_info info);
  void acknowledge_extra_object (Grob_info info);
  void acknowledge_inline_accidental (Grob_info info)
  {
    acknowledge_extra_object (info);
  }
  void acknowledge_fingering (Grob_info info) { acknowledge_extra_object (info); }
  void acknowledge_text_script (Grob_info info)
  {
    acknowledge_extra_object (info);
  }
  void acknowledge_dots (Grob_info info) { acknowledge_extra_object (info); }
  void acknowledge_tuplet_number (Grob_info info)
  {
    acknowledge_extra_object (info);
  }
  void acknowledge_end_tie (Grob_info info) { acknowledge_extra_object (info); }
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;
  void derived_mark () const override;

protected:
  virtual SCM event_symbol () const;
  virtual bool double_property () const;
  virtual SCM grob_symbol () const;
  virtual char const *object_name () const;
  virtual void set_melisma (bool busy);

  bool can_create_slur (SCM id, vsize old_count, vsize index,
                        Stream_event *request);
  void create_slur (SCM id, Event_info const &request, Direction dir);
  bool try_to_end (Event_info const &request);

  std::vector<Event_info> start_requests_;
  std::vector<Event_info> stop_requests_;
  // Slurs started (left) and ended (right) in this step by an
  // articulation of the note; looked up by key only.
  std::multimap<Stream_event *, Grob *> slurs_by_note_[2];
  std::vector<Grob *> open_slurs_;
  std::vector<Grob *> ending_slurs_;
  std::vector<Grob_info> extra_objects_;
};

#endif // SLUR_ENGRAVER_HH
