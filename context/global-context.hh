#ifndef GLOBAL_CONTEXT_HH
#define GLOBAL_CONTEXT_HH

#include "context.hh"

#include <utility>
#include <vector>

class Music_iterator;

// Set before the Context part is built, so that its mark hook never sees
// an uninitialised pointer.
class Preinit_Global_context
{
protected:
  Output_def *output_def_ = nullptr;
};

// The root of one interpretation: runs the time steps of an iterator,
// keeps the moments and the queue of extra moments that translators ask
// for, and runs the finalizations of each step.
class Global_context : private Preinit_Global_context, public Context
{
public:
  explicit Global_context (Output_def *def);
  ~Global_context () override = default;

  char const *class_name () const override { return "Global_context"; }
  void derived_mark () const override;
  bool is_accessible_to_user () const override { return false; }
  Output_def *get_output_def () const override { return output_def_; }
  Moment now_mom () const override { return current_moment_; }
  virtual SCM get_output ();

  // Plays ITER to its end; false when music too deep to walk was met
  // on the way (it is dropped).
  bool run_iterator_on_me (Music_iterator *iter);
  void prepare (SCM event);
  void add_moment_to_process (Moment m);
  // Takes back one request of add_moment_to_process; the moment leaves
  // the queue when no request for it is left.
  void withdraw_moment_to_process (Moment m);
  Moment sneaky_insert_extra_moment (Moment w);
  size_t get_moments_left () const { return extra_moments_.size (); }
  Moment previous_moment () const { return previous_moment_; }
  Context *get_score_context () const;
  void add_finalization (SCM f);
  void apply_finalizations ();

  // Interpretations inside interpretations past this depth are refused.
  static constexpr int max_interpretation_depth_ = 16;

private:
  std::vector<Moment> extra_moments_;
  // The number of requests for each queued moment.
  std::vector<std::pair<Moment, int>> requests_;
  Moment previous_moment_;
  Moment current_moment_;
};

// The global context at the root of C's tree; null for a null context
// and, after a programming error, for a tree without one.
Global_context *find_global_context (Context *c);

// The translator run of a score (a Score_run): MUSIC interpreted under
// DEF, the processed output or #f.
SCM translator_score_run (SCM music, SCM def);

#endif // GLOBAL_CONTEXT_HH
