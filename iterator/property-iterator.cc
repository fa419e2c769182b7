/*
 * Turns property settings and grob overrides in the music into stream events for the context that
 * the iterator plays in. Each process method reads its arguments from the music, sends its events
 * through send and ends with advance, which closes music of length zero after a single call at 0.
 * The grob classes check the name first and send nothing when it is unknown.
 */
#include "music-iterator.hh"

#include "international.hh"
#include "music.hh"

namespace
{
// Whether SYM names a grob type; a warning at M when not.
bool
check_grob (Music const *m, SCM sym)
{
  // Only the exact value #t counts, so a symbol without the property, which gives #f, is refused.
  if (scm_is_eq (scm_object_property (sym, vo_symbol2scm ("is-grob?")),
                 SCM_BOOL_T))
    return true;
  m->warning (_f ("not a grob name, `%s'",
                  robust_symbol2string (sym, vo_scm_write_string (sym)).c_str ()));
  return false;
}

// The path of an override or revert: one property or the nested path.
SCM
grob_property_path (Music const *m)
{
  // A single symbol becomes a path of one element, color giving (color), so both forms go out
  // under property-path; the symbol wins when both are set.
  SCM const sym = get_property (m, "grob-property");
  return scm_is_symbol (sym) ? scm_list_1 (sym)
                             : get_property (m, "grob-property-path");
}

// KV alternates keys and values. Without a context the event is dropped; the origin of the music
// goes along with it.
void
send (Music_iterator *i, char const *event_class,
      std::initializer_list<SCM> kv)
{
  if (Context *c = i->get_context ())
    c->internal_send_stream_event (scm_from_utf8_symbol (event_class),
                                   i->origin (), kv);
}

#define SYM(x) vo_symbol2scm (x)

// \set: a context property for the context it plays in.
class Property_iterator : public Simple_music_iterator
{
public:
  char const *class_name () const override { return "Property_iterator"; }
  void process (Moment m) override
  {
    send (this, "SetProperty",
          {SYM ("symbol"), get_property (music_, "symbol"), SYM ("value"),
           get_property (music_, "value"), SYM ("once"),
           get_property (music_, "once")});
    advance (m);
  }
  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

class Property_unset_iterator : public Simple_music_iterator
{
public:
  char const *class_name () const override
  {
    return "Property_unset_iterator";
  }
  void process (Moment m) override
  {
    send (this, "UnsetProperty",
          {SYM ("symbol"), get_property (music_, "symbol"), SYM ("once"),
           get_property (music_, "once")});
    advance (m);
  }
  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

// \override, a revert first when the music asks for it.
class Push_property_iterator : public Simple_music_iterator
{
public:
  char const *class_name () const override
  {
    return "Push_property_iterator";
  }
  void process (Moment m) override
  {
    SCM const sym = get_property (music_, "symbol");
    if (check_grob (music_, sym))
      {
        SCM const path = grob_property_path (music_);
        SCM const once = get_property (music_, "once");
        // The revert has to go out before the override, or it would undo the new value. With once
        // set, no revert is sent even if pop-first is set.
        if (!scm_is_eq (once, SCM_BOOL_T)
            && scm_is_eq (get_property (music_, "pop-first"), SCM_BOOL_T))
          send (this, "Revert",
                {SYM ("symbol"), sym, SYM ("property-path"), path});
        send (this, "Override",
              {SYM ("symbol"), sym, SYM ("property-path"), path, SYM ("once"),
               once, SYM ("value"), get_property (music_, "grob-value")});
      }
    // Runs for an unknown grob name too; without it the iterator would stay pending at its start.
    advance (m);
  }
  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

class Pop_property_iterator : public Simple_music_iterator
{
public:
  char const *class_name () const override { return "Pop_property_iterator"; }
  void process (Moment m) override
  {
    SCM const sym = get_property (music_, "symbol");
    if (check_grob (music_, sym))
      send (this, "Revert",
            {SYM ("symbol"), sym, SYM ("once"), get_property (music_, "once"),
             SYM ("property-path"), grob_property_path (music_)});
    advance (m);
  }
  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

VO_ITERATOR_CONSTRUCTOR (Property_iterator);
VO_ITERATOR_CONSTRUCTOR (Property_unset_iterator);
VO_ITERATOR_CONSTRUCTOR (Push_property_iterator);
VO_ITERATOR_CONSTRUCTOR (Pop_property_iterator);
} // namespace
