#ifndef SCORE_HH
#define SCORE_HH

#include "smobs.hh"

#include <vector>

class Input;
class Output_def;

// The form of a \score block: one music expression, a header, and the
// output definitions under which the music is rendered.
class Score : public Smob<Score>
{
public:
  static char const *const type_p_name_;
  SCM mark_smob () const;

  Score ();
  Score (Score const &);
  Score &operator= (Score const &) = delete;
  virtual ~Score ();
  virtual char const *class_name () const { return "Score"; }
  virtual Score *clone () const { return new Score (*this); }

  // Where the score was defined, or null.
  Input *origin () const;
  // Where a limit that ends the request in this score is reported: its
  // own place, else its music's.
  Input const *limit_origin () const;
  // MUSIC must be a music value.
  void set_music (SCM music);
  SCM get_music () const { return music_; }
  void add_output_def (Output_def *def) { defs_.push_back (def); }
  SCM get_header () const { return header_; }
  void set_header (SCM module) { header_ = module; }
  std::vector<Output_def *> const &output_defs () const { return defs_; }

  // The outputs of one run per output definition (DEFAULT_LAYOUT when
  // there is none), in their order.  PAPER may be null.
  SCM book_rendering (Output_def *paper, Output_def *default_layout);
  // One run under the first layout definition, with LAYOUT as parent:
  // the run's output, '() when the score has errors, #f without layout.
  SCM embedded_format (Output_def *layout);

  bool error_found_ = false;

private:
  SCM music_ = SCM_EOL;
  SCM input_location_ = SCM_EOL;
  SCM header_ = SCM_EOL;
  std::vector<Output_def *> defs_;
};

// One interpretation of MUSIC under the output definition DEF: the run's
// processed music output, or #f when it gives none.
using Score_run = SCM (*) (SCM music, SCM def);
// Installs the interpretation that scores use (null: the default, which
// only checks its arguments); returns the previous one.
Score_run set_score_run (Score_run run);

#endif // SCORE_HH
