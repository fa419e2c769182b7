/*
 * Traces an announced element back through its origin's contexts and sends a performer's
 * announcements to its group, with the performer filled in as origin unless one is set.
 */
#include "performer.hh"

#include "context.hh"
#include "performer-group.hh"

std::vector<Context *>
Audio_element_info::origin_contexts (Translator *end) const
{
  std::vector<Context *> r;
  if (!origin_translator_)
    return r;
  Context *stop = end ? end->context () : nullptr;
  Context *c = origin_translator_->context ();
  // The origin's own context is listed even when END shares it.
  do
    {
      r.push_back (c);
      c = c->get_parent_context ();
    }
  while (c && c != stop);
  return r;
}

Performer_group *
Performer::get_group () const
{
  return dynamic_cast<Performer_group *> (Translator::get_group ());
}

void
Performer::announce_element (Audio_element_info info)
{
  if (!info.origin_translator_)
    info.origin_translator_ = this;
  if (Performer_group *g = get_group ())
    g->announce_element (info);
}
