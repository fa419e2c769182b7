#ifndef DYNAMIC_PERFORMER_HH
#define DYNAMIC_PERFORMER_HH

#include "audio-item.hh"
#include "input.hh"
#include "performer.hh"

#include <string>
#include <vector>

// Gives every note a volume: spans from one dynamic to the next, hairpins
// ramping towards the dynamic that follows them.
class Dynamic_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Dynamic_performer);

public:
  void acknowledge_audio_element (Audio_element_info info) override;
  void derived_mark () const override;
  void finalize () override;
  void process_music ();
  void stop_translation_timestep ();
  void listen_absolute_dynamic (Stream_event *ev);
  void listen_crescendo (Stream_event *ev) { listen_hairpin (ev, 1); }
  void listen_decrescendo (Stream_event *ev) { listen_hairpin (ev, -1); }

private:
  struct UnfinishedSpan
  {
    Audio_span_dynamic *dynamic = nullptr;
    int direction = 0;
  };
  struct DynamicQueue
  {
    std::vector<UnfinishedSpan> spans;
    double change_duration = 0;
    double min_target_volume = 0;
    double max_target_volume = 0;
    void set_volume (double start, double target);
    void clear ()
    {
      spans.clear ();
      change_duration = 0;
    }
  };
  enum State
  {
    STATE_INITIAL = 0,
    STATE_DEPART = 1,
    STATE_RETURN = 2,
  };

  void listen_hairpin (Stream_event *ev, int grow);
  static void store (Stream_event *&slot, Stream_event *ev);
  void close_and_enqueue_span ();
  bool drive_state_machine (int dir);
  double finish_queued_spans (double target);
  static double calc_departure_volume (int dir, double start, double end,
                                       double lowest, double highest);
  double equalize_volume (double v);
  double look_up_absolute_volume (Stream_event *ev, double dflt);

  std::vector<Audio_note *> notes_;
  Stream_event *absolute_event_ = nullptr;
  Stream_event *start_event_ = nullptr;
  Stream_event *stop_event_ = nullptr;
  int next_grow_dir_ = 0;
  int depart_dir_ = 0;
  UnfinishedSpan open_span_;
  DynamicQueue depart_queue_;
  DynamicQueue return_queue_;
  State state_ = STATE_INITIAL;
  // An equalizer that raised: reported once, then treated as none.
  SCM failed_equalizer_ = SCM_BOOL_F;
  // Where the last dynamic event was, for the errors of calls made later.
  Input where_;

  // The performance leaves out the steps skipped with skipTypesetting, as
  // the score performer does with its columns: spans are timed as the
  // notes they reach.
  Moment performance_mom () const { return now_mom () + skip_offset_; }
  Moment skip_offset_;
  Moment skip_start_;
  bool skipping_ = false;
  bool processed_ = false;

  // Lets the tests drive the invariant guards that no step order reaches.
  friend struct Dynamic_performer_probe;
};

#endif // DYNAMIC_PERFORMER_HH
