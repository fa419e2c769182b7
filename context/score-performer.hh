#ifndef SCORE_PERFORMER_HH
#define SCORE_PERFORMER_HH

#include "moment.hh"
#include "performer-group.hh"

class Audio_column;
class Performance;

// The group of the score context on the MIDI side: makes the
// performance, one audio column per step, and drives the performers.
class Score_performer : public Performer_group
{
public:
  Score_performer () = default;
  char const *class_name () const override { return "Score_performer"; }
  void connect_to_context (Context *c) override;
  void disconnect_from_context () override;
  void initialize () override;
  void derived_mark () const override;
  void announce_element (Audio_element_info info) override;
  void acknowledge_audio_elements () override;

  void prepare (SCM ev);
  void one_time_step (SCM ev);
  void finish (SCM ev);

  Performance *performance () const { return performance_; }

private:
  Performance *performance_ = nullptr;
  Audio_column *audio_column_ = nullptr;
  bool skipping_ = false;
  Moment skip_start_mom_;
  Moment offset_mom_;
};

#endif // SCORE_PERFORMER_HH
