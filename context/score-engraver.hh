#ifndef SCORE_ENGRAVER_HH
#define SCORE_ENGRAVER_HH

#include "engraver-group.hh"

#include <vector>

class Paper_score;
class System;

// The group of the score context on the layout side: makes the paper
// score and its root system, typesets every grob announced in the score
// and drives the engravers' time steps.
class Score_engraver : public Engraver_group
{
public:
  Score_engraver () = default;
  void connect_to_context (Context *c) override;
  void disconnect_from_context () override;
  void initialize () override;
  void finalize () override;
  void derived_mark () const override;
  void announce_grob (Grob_info info, Direction d, Context *reroute) override;

  void prepare (SCM ev);
  void one_time_step (SCM ev);
  void finish (SCM ev);
  void typeset_all ();

private:
  System *system_ = nullptr;
  std::vector<Grob *> elems_;
  Paper_score *pscore_ = nullptr;
};

#endif // SCORE_ENGRAVER_HH
