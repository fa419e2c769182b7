#ifndef COMPLETION_SPLIT_HH
#define COMPLETION_SPLIT_HH

#include "duration.hh"
#include "moment.hh"
#include "rational.hh"
#include "vora-guile.hh"

#include <vector>

class Engraver;
class Stream_event;

// The splitting shared by the completion engravers: a note or rest that
// runs over a bar line (or a completionUnit boundary) is engraved one part
// per time step, each part from an event carrying the part's duration,
// with an extra time step asked for at the end of every part but the last.
class Completion_split
{
public:
  // The events of one part, in the order heard; CLONED says which are new
  // copies, still protected until their grob holds them, WHOLE which are
  // engraved as heard, outside the split (no duration to split by).
  struct Part
  {
    std::vector<Stream_event *> events;
    std::vector<bool> cloned;
    std::vector<bool> whole;
  };

  explicit Completion_split (bool for_rests) : for_rests_ (for_rests) {}

  void listen (Engraver const *e, Stream_event *ev);
  // Forgets the events that have ended; true while some still sound.
  bool start_step (Engraver const *e);
  // The part to engrave in this step, if any.
  bool process (Engraver *e, Part *part);
  void mark () const { scm_gc_mark (held_); }

private:
  Moment next_moment (Engraver const *e, Stream_event *where,
                      Rational length);
  Rational factor_for (Engraver const *e, Stream_event *where,
                       Duration const &w);

  bool const for_rests_;
  // Kept in a Scheme list so that the collector sees them between steps;
  // the vector gives the order heard.
  SCM held_ = SCM_EOL;
  std::vector<Stream_event *> events_;
  Moment events_end_;
  bool first_pending_ = false;
  Rational remaining_;
  Rational quiet_until_;
  Rational piece_factor_;
  // Each bad setting is reported once per engraver.
  bool warned_factor_ = false;
  bool warned_unit_ = false;
};

#endif // COMPLETION_SPLIT_HH
