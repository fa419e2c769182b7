/*
 * Drives the MIDI side of a score: a performance made in initialize takes the elements announced
 * below, and each step has an audio column that collects its items. prepare opens the column, and
 * one_time_step runs music, announcements and stop methods. Stretches skipped by skipTypesetting
 * are cut out of the time line by shifting later columns.
 */
#include "score-performer.hh"

#include "audio-column.hh"
#include "audio-item.hh"
#include "audio-staff.hh"
#include "context.hh"
#include "dispatcher.hh"
#include "listener.hh"
#include "performance.hh"
#include "staff-performer.hh"
#include "stream-event.hh"

void
Score_performer::connect_to_context (Context *c)
{
  Performer_group::connect_to_context (c);
  subscribe_score_steps (this, c, true);
}

void
Score_performer::disconnect_from_context ()
{
  if (context_)
    subscribe_score_steps (this, context_, false);
  Performer_group::disconnect_from_context ();
}

void
Score_performer::initialize ()
{
  // Decisions of the performers issue: every performance numbers its
  // channels afresh.
  reset_staff_performer_channels ();
  performance_ = new Performance (false);
  performance_->unprotect_self ();
  set_property (context_, "output", performance_->self_cell ());
  performance_->midi_ = context_->get_output_def ();
  Translator_group::initialize ();
}

void
Score_performer::derived_mark () const
{
  if (performance_)
    scm_gc_mark (performance_->self_cell ());
}

void
Score_performer::announce_element (Audio_element_info info)
{
  if (!performance_)
    {
      delete info.elem_;
      return;
    }
  // Unlike the base method this neither passes the announcement up nor keeps orphans: the
  // performance takes the element, and staffs are also listed there on their own.
  announce_infos_.push_back (info);
  if (Audio_staff *s = dynamic_cast<Audio_staff *> (info.elem_))
    performance_->audio_staffs_.push_back (s);
  performance_->add_element (info.elem_);
}

void
Score_performer::acknowledge_audio_elements ()
{
  // The limit matches the one in the base method, so items past the budget do not enter the column
  // either.
  for (size_t i = 0;
       i < announce_infos_.size () && long (i) < pass_budget_; i++)
    if (Audio_item *item = dynamic_cast<Audio_item *> (announce_infos_[i].elem_))
      if (audio_column_)
        audio_column_->add_audio_item (item);
  Performer_group::acknowledge_audio_elements ();
}

void
Score_performer::prepare (SCM sev)
{
  if (!context_)
    return;
  Stream_event *ev = unsmob<Stream_event> (sev);
  Moment const *m = ev ? unsmob<Moment> (get_property (ev, "moment")) : nullptr;
  audio_column_ = new Audio_column (m ? *m : context_->now_mom ());
  // The group announces the column itself, so its origin stays null and no performer is passed
  // over as the maker.
  announce_element (Audio_element_info (audio_column_, nullptr));
  precomputed_recurse_over_translators (context_, START_TRANSLATION_TIMESTEP,
                                        UP);
}

void
Score_performer::one_time_step (SCM)
{
  if (!context_)
    return;
  SCM const self = self_cell ();
  if (!audio_column_)
    {
      audio_column_ = new Audio_column (context_->now_mom ());
      announce_element (Audio_element_info (audio_column_, nullptr));
    }
  if (!scm_is_eq (get_property (context_, "skipTypesetting"), SCM_BOOL_T))
    {
      if (skipping_)
        {
          // With a skip from 2 to 5 the offset falls from 0 to -3, so the column at 5 moves to 2.
          // A later skip from 7 to 8 brings it to -4. when() has to be read before offset_when
          // shifts the column.
          offset_mom_ -= audio_column_->when () - skip_start_mom_;
          skipping_ = false;
        }
      audio_column_->offset_when (offset_mom_);
      precomputed_recurse_over_translators (context_, PROCESS_MUSIC, UP);
      do_announces ();
    }
  else if (!skipping_)
    {
      skip_start_mom_ = audio_column_->when ();
      skipping_ = true;
    }
  precomputed_recurse_over_translators (context_, STOP_TRANSLATION_TIMESTEP,
                                        UP);
  scm_remember_upto_here_1 (self);
}

void
Score_performer::finish (SCM)
{
  if (!context_)
    return;
  if (performance_)
    performance_->ports_ = scm_is_eq (get_property (context_,
                                                    "midiChannelMapping"),
                                      vo_symbol2scm ("voice"));
  finalize_translators (context_);
}
