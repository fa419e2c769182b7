/*
 * Holds a score's music, header and output definitions and runs the music under them. set_music
 * decides whether there is anything to run: once it finds an error, both renderers return the
 * empty list. book_rendering runs every definition and embedded_format only the first layout; each
 * fills a Run and passes it with run_body to Book_scm::protected_run. The function that does the
 * interpreting is one variable shared by all scores.
 */
#include "score.hh"
#include "request-limits.hh"

#include "book-scm.hh"
#include "input.hh"
#include "international.hh"
#include "music-output.hh"
#include "smobs.hh"
#include "vora-guile.hh"
#include "music.hh"
#include "output-def.hh"
#include "vo-module.hh"

char const *const Score::type_p_name_ = "vo:score?";

namespace
{
// Stands in for the translator run until contexts exist.
SCM
check_run_arguments (SCM music, SCM def)
{
  if (!unsmob<Music> (music))
    vo_wrong_smob_arg (Prob::is_smob, music, 1, "vo_run_translator");
  if (!unsmob<Output_def> (def))
    vo_wrong_smob_arg (Output_def::is_smob, def, 2, "vo_run_translator");
  // #f is no Music_output, so book_rendering leaves such a run out of its list.
  return SCM_BOOL_F;
}

// A constant initialiser sets this before dynamic initialisation begins, so a set_score_run call
// from another file's static initialiser is not overwritten.
Score_run score_run = check_run_arguments;
} // namespace

Score_run
set_score_run (Score_run run)
{
  Score_run previous = score_run;
  score_run = run ? run : check_run_arguments;
  return previous;
}

Score::Score ()
{
  // The score gets its Scheme cell before the next line allocates, since an allocation can start a
  // collection.
  smobify_self ();
  input_location_ = Input ().smobbed_copy ();
}

Score::Score (Score const &src) : Smob<Score> (src)
{
  smobify_self ();
  error_found_ = src.error_found_;
  input_location_ = (src.origin () ? *src.origin () : Input ()).smobbed_copy ();
  if (Music *m = unsmob<Music> (src.music_))
    music_ = m->clone ()->unprotect_self ();
  for (Output_def *def : src.defs_)
    {
      Output_def *copy = def->clone ();
      // The copy enters defs_, which mark_smob walks, before its protection is released.
      defs_.push_back (copy);
      copy->unprotect_self ();
    }
  // A copied score gets a module of its own even when the source has no header, so later changes
  // to one header's bindings do not reach the other.
  header_ = vo_make_module (false);
  if (Book_scm::is_module (src.header_))
    vo_module_copy (header_, src.header_);
}

Score::~Score () = default;

SCM
Score::mark_smob () const
{
  scm_gc_mark (header_);
  // defs_ holds plain pointers, which the collector does not see; without this loop the
  // definitions could be freed while in use.
  for (auto i = defs_.rbegin (); i != defs_.rend (); i++)
    scm_gc_mark ((*i)->self_cell ());
  scm_gc_mark (input_location_);
  return music_;
}

Input *
Score::origin () const
{
  return unsmob<Input> (input_location_);
}

Input const *
Score::limit_origin () const
{
  Input const *origin = this->origin ();
  SCM music = music_;
  if (origin && origin->get_source_file ())
    return origin;
  // Music that the score wraps around it has no place: its first
  // element may.
  for (int depth = 0; depth < 8; depth++)
    {
      // Each turn steps to the element, or failing that to the first of the elements. A sequence
      // without a place whose first note has one thus gives the note's place. The bound of eight
      // also ends the walk on cyclic music.
      Music const *m = unsmob<Music> (music);
      if (!m)
        break;
      if (m->origin ()->get_source_file ())
        return m->origin ();
      music = get_property (m, "element");
      if (!unsmob<Music> (music))
        {
          SCM const elements = get_property (m, "elements");
          music = scm_is_pair (elements) ? scm_car (elements) : SCM_BOOL_F;
        }
    }
  return origin;
}

void
Score::set_music (SCM music)
{
  Music *m = unsmob<Music> (music);
  // A second music expression is reported on both sides, yet it still replaces the first unless
  // errors are found.
  if (Music *old = unsmob<Music> (music_))
    {
      m->non_fatal_error (_ ("already have music in score"));
      old->non_fatal_error (_ ("this is the previous music"));
    }
  if (is_true (get_property (m, "error-found")))
    {
      m->non_fatal_error (_ ("errors found, ignoring music expression"));
      error_found_ = true;
      music_ = SCM_EOL;
      return;
    }
  // Nothing here clears error_found_, so good music set after faulty music is not stored either.
  music_ = error_found_ ? SCM_EOL : music;
}

namespace
{
// One run, under the protected call: no native object lives in its frame.
struct Run
{
  SCM music;
  Output_def *def;
  // Becomes the parent of the copied definition; null when book_rendering has no paper.
  Output_def *parent;
  double scale;
  bool scale_it;
  bool clone_it;
};

SCM
run_body (void *data)
{
  Run const *r = static_cast<Run const *> (data);
  SCM def = r->def->self_cell ();
  if (r->scale_it || r->clone_it)
    {
      // Cloning wins if both flags are set. The parent is changed only on the copy, so the score's
      // own definition stays untouched; with neither flag the definition runs as it is, with its
      // own parent.
      Output_def *d = r->clone_it ? r->def->clone ()
                                  : scale_output_def (r->def, r->scale);
      d->parent_ = r->parent;
      def = d->unprotect_self ();
    }
  SCM result = score_run (r->music, def);
  // After unprotect_self only this local variable is sure to refer to the copy, so it must stay
  // visible to the collector until the run has ended.
  scm_remember_upto_here_1 (def);
  return result;
}
} // namespace

SCM
Score::book_rendering (Output_def *paper, Output_def *default_layout)
{
  // Music left '() after "Missing music" was reported runs nothing.
  if (error_found_ || !unsmob<Music> (music_))
    return SCM_EOL;

  double scale = 1.0;
  if (paper && is_true (paper->c_variable ("is-paper")))
    scale = output_scale (paper);

  SCM outputs = SCM_EOL;
  // With no definitions the loop runs once, for default_layout; if that is null too, the result is
  // the empty list.
  for (size_t i = 0; i < (defs_.empty () ? 1 : defs_.size ()); i++)
    {
      Output_def *def = defs_.empty () ? default_layout : defs_[i];
      if (!def)
        continue;
      Run run {music_, def, paper, scale,
               is_true (def->c_variable ("is-layout")), false};
      // The place for reporting a limit is looked up only while request limits are armed;
      // otherwise null is passed.
      SCM output = Book_scm::protected_run (origin (), run_body, &run,
                                            request_limits_armed_
                                              ? limit_origin ()
                                              : nullptr);
      // A run that gives no music output is skipped and the next one still goes ahead, so the list
      // can be shorter than defs_.
      if (unsmob<Music_output> (output))
        outputs = scm_cons (output, outputs);
    }
  // The list was built newest first in this call, so it can be reversed in place.
  return scm_reverse_x (outputs, SCM_EOL);
}

SCM
Score::embedded_format (Output_def *layout)
{
  if (error_found_)
    return SCM_EOL;
  for (Output_def *def : defs_)
    if (is_true (def->c_variable ("is-layout")))
      {
        Run run {music_, def, layout, 1.0, false,
                 is_true (def->c_variable ("cloned"))};
        // A definition with "cloned" set is copied at its present scale; any other is scaled by
        // the output scale of the given layout.
        if (!run.clone_it)
          {
            run.scale_it = true;
            run.scale = output_scale (layout, "vo:score-embedded-format");
          }
        SCM output = Book_scm::protected_run (origin (), run_body, &run,
                                            request_limits_armed_
                                              ? limit_origin ()
                                              : nullptr);
        // An unbound value, meaning the run gave no result, becomes the empty list; #f from the
        // run is passed on. The return also ends the search at the first layout.
        return SCM_UNBNDP (output) ? SCM_EOL : output;
      }
  return SCM_BOOL_F;
}
