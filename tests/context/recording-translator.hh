#ifndef RECORDING_TRANSLATOR_HH
#define RECORDING_TRANSLATOR_HH

#include "engraver.hh"
#include "performer.hh"

// Translators of the tests: every hook calls the Scheme procedure
// `recorder-hook' with the translator's label, the hook's name, the
// translator and the hook's arguments; the Scheme side records and may
// act (make grobs, announce audio elements).
class Recording_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Recording_engraver);

public:
  Recording_engraver (Context *c, SCM label, bool last);
  bool must_be_last () const override { return last_; }
  void initialize () override;
  void finalize () override;
  void derived_mark () const override { scm_gc_mark (label_); }
  SCM label () const { return label_; }
  void start_translation_timestep ();
  void stop_translation_timestep ();
  void process_music ();
  void process_acknowledged ();
  void listen_note (Stream_event *ev);
  void listen_rest (Stream_event *ev);
  void acknowledge_grob (Grob_info info) override;
  void acknowledge_end_grob (Grob_info info);

private:
  SCM label_ = SCM_BOOL_F;
  bool last_ = false;
};

class Recording_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Recording_performer);

public:
  Recording_performer (Context *c, SCM label, bool last);
  bool must_be_last () const override { return last_; }
  void initialize () override;
  void finalize () override;
  void derived_mark () const override { scm_gc_mark (label_); }
  SCM label () const { return label_; }
  void start_translation_timestep ();
  void stop_translation_timestep ();
  void process_music ();
  void create_audio_elements () override;
  void acknowledge_audio_element (Audio_element_info info) override;
  void listen_note (Stream_event *ev);

private:
  SCM label_ = SCM_BOOL_F;
  bool last_ = false;
};

// Defines the test primitives: test-recorder, test-label, test-announce-audio,
// test-group, test-bindings, test-recurse, test-audio-columns,
// test-performance, test-scripted-iterator.
void define_recording_primitives ();

#endif // RECORDING_TRANSLATOR_HH
