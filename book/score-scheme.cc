/*
 * Gives Scheme the means to build, read, change and render a score. Each procedure checks its
 * arguments before it acts, so a wrong type raises an error and leaves the score as it was. The
 * setters change the score in place and return the unspecified value.
 */
#include "score.hh"

#include "book-scm.hh"
#include "smobs.hh"
#include "vora-guile.hh"
#include "music.hh"
#include "output-def.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_make_score, "vo:make-score", 1, 0, 0, (SCM music),
           "Return score with @var{music} encapsulated in it.")
{
  // set_music uses its argument without a null test, so anything but music has to be stopped here.
  if (!unsmob<Music> (music))
    vo_wrong_smob_arg (Prob::is_smob, music, 1, __func__);
  Score *score = new Score;
  // Music marked error-found still yields a score, but one with error_found_ set and no music in
  // it.
  score->set_music (music);
  return score->unprotect_self ();
}

VO_DEFINE (vo_score_output_defs, "vo:score-output-defs", 1, 0, 0, (SCM score),
           "All output definitions in a score.")
{
  Score *s = vo_smob_arg<Score> (score, 1, __func__);
  SCM defs = SCM_EOL;
  // Consing puts each item in front, so walking backwards keeps the order: definitions A, B give
  // the list (A B).
  for (auto i = s->output_defs ().rbegin (); i != s->output_defs ().rend (); i++)
    defs = scm_cons ((*i)->self_cell (), defs);
  return defs;
}

VO_DEFINE (vo_score_add_output_def_x, "vo:score-add-output-def!", 2, 0, 0,
           (SCM score, SCM def),
           "Add an output definition @var{def} to @var{score}.")
{
  Score *s = vo_smob_arg<Score> (score, 1, __func__);
  // The score holds a plain pointer that its mark_smob keeps alive. Duplicates are not filtered: a
  // definition added twice is run twice by book_rendering.
  s->add_output_def (vo_smob_arg<Output_def> (def, 2, __func__));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_score_header, "vo:score-header", 1, 0, 0, (SCM score),
           "Return score header.")
{
  return vo_smob_arg<Score> (score, 1, __func__)->get_header ();
}

VO_DEFINE (vo_score_set_header_x, "vo:score-set-header!", 2, 0, 0,
           (SCM score, SCM module), "Set the score header.")
{
  Score *s = vo_smob_arg<Score> (score, 1, __func__);
  // set_header stores whatever it gets, so the type is checked here.
  if (!Book_scm::is_module (module))
    vo_wrong_type_arg (__func__, 2, module, "module");
  s->set_header (module);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_score_music, "vo:score-music", 1, 0, 0, (SCM score),
           "Return score music.")
{
  return vo_smob_arg<Score> (score, 1, __func__)->get_music ();
}

VO_DEFINE (vo_score_error_p, "vo:score-error?", 1, 0, 0, (SCM score),
           "Was there an error in the score?")
{
  return scm_from_bool (vo_smob_arg<Score> (score, 1, __func__)->error_found_);
}

VO_DEFINE (vo_score_embedded_format, "vo:score-embedded-format", 2, 0, 0,
           (SCM score, SCM layout),
           "Run @var{score} through @var{layout} (an output definition)"
           " scaled to correct output-scale already, returning a list of"
           " layout-lines.")
{
  Score *s = vo_smob_arg<Score> (score, 1, __func__);
  Output_def *od = vo_smob_arg<Output_def> (layout, 2, __func__);
  return s->embedded_format (od);
}
