/*
 * Drives the layout of a score: initialize makes the paper score and its root system, grobs are
 * entered into that system as they are announced, and the step handlers run the translators. One
 * step handles music, then announcements, then the stop methods, and ends by placing the grobs
 * collected in elems_. Until initialize has run, system_ and pscore_ are null, which announce_grob
 * and derived_mark test for.
 */
#include "score-engraver.hh"

#include "all-font-metrics.hh"
#include "axis-group-interface.hh"
#include "context.hh"
#include "dispatcher.hh"
#include "file-path.hh"
#include "grob-properties.hh"
#include "international.hh"
#include "listener.hh"
#include "paper-score.hh"
#include "system.hh"
#include "warn.hh"

void
Score_engraver::connect_to_context (Context *c)
{
  Engraver_group::connect_to_context (c);
  subscribe_score_steps (this, c, true);
}

void
Score_engraver::disconnect_from_context ()
{
  // The subscription is undone before the base class disconnects, in the reverse of the order used
  // to connect.
  if (context_)
    subscribe_score_steps (this, context_, false);
  Engraver_group::disconnect_from_context ();
}

void
Score_engraver::initialize ()
{
  std::string const font = "quenfeld-20";
  if (!all_fonts_global || !all_fonts_global->find_otf (font))
    error (_f ("cannot find `%s'", (font + ".otf").c_str ()) + "\n"
           + _ ("Music font has not been installed properly.") + "\n"
           + _f ("Search path `%s'", global_path.to_string ().c_str ()) + "\n"
           + _ ("Aborting"));

  pscore_ = new Paper_score (context_->get_output_def ());
  // pscore_ is set before the protection goes, so derived_mark already keeps the object alive.
  pscore_->unprotect_self ();
  set_property (context_, "output", pscore_->self_cell ());

  SCM const props
    = Grob_property_info (context_, vo_symbol2scm ("System")).updated ();
  System *s = new System (props);
  pscore_->typeset_system (s);
  system_ = pscore_->root_system ();
  set_property (context_, "rootSystem", system_->self_cell ());

  Translator_group::initialize ();
}

void
Score_engraver::finalize ()
{
  Engraver_group::finalize ();
  typeset_all ();
}

void
Score_engraver::derived_mark () const
{
  if (pscore_)
    scm_gc_mark (pscore_->self_cell ());
  Engraver_group::derived_mark ();
}

void
Score_engraver::announce_grob (Grob_info info, Direction d, Context *reroute)
{
  Engraver_group::announce_grob (info, d, reroute);
  if (d == START && system_)
    {
      note_typeset_grob (info.grob ());
      system_->typeset_grob (info.grob ());
      elems_.push_back (info.grob ());
    }
}

void
Score_engraver::typeset_all ()
{
  std::vector<Grob *> const elems = std::move (elems_);
  elems_.clear ();
  // A grob that has a Y parent by now is left there; only those still without one go to the
  // system. This waits for the end of the step because a parent may be set after the announcement.
  for (Grob *g : elems)
    if (!g->get_parent (Y))
      Axis_group_interface::add_element (system_, g);
}

void
Score_engraver::prepare (SCM)
{
  if (context_)
    precomputed_recurse_over_translators (context_, START_TRANSLATION_TIMESTEP,
                                          DOWN);
}

void
Score_engraver::one_time_step (SCM)
{
  if (!context_)
    return;
  SCM const self = self_cell ();
  // A skipped step still runs the stop methods and typeset_all.
  if (!scm_is_eq (get_property (context_, "skipTypesetting"), SCM_BOOL_T))
    {
      precomputed_recurse_over_translators (context_, PROCESS_MUSIC, UP);
      do_announces ();
    }
  precomputed_recurse_over_translators (context_, STOP_TRANSLATION_TIMESTEP,
                                        UP);
  typeset_all ();
  scm_remember_upto_here_1 (self);
}

void
Score_engraver::finish (SCM)
{
  if (context_)
    finalize_translators (context_);
}
