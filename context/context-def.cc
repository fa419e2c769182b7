/*
 * Keeps the template from which contexts are made and finds the chains of templates that lead from
 * one context to another. Modifications arrive as tagged lists and are sorted by tag into fields;
 * translator edits and property operations are stored newest first and put back in order when they
 * are used. Making a context copies the accepted names into it and applies the acceptance edits of
 * the request, while the default property operations are a separate, later step for the creator.
 * Chains are looked up by name in an output definition and come back empty when there is no way.
 */
#include "context-def.hh"

#include "context-mod.hh"
#include "context.hh"
#include "diagnostics.hh"
#include "grob-properties.hh"
#include "input.hh"
#include "international.hh"
#include "output-def.hh"
#include "warn.hh"

#include <algorithm>

char const *const Context_def::type_p_name_ = "vo:context-def?";

SCM vo_module_2_alist (SCM mod);

namespace
{
// A name argument as a symbol, or #f.
SCM
name_symbol (SCM arg)
{
  if (scm_is_string (arg))
    return scm_string_to_symbol (arg);
  return scm_is_symbol (arg) ? arg : SCM_BOOL_F;
}

bool
apply_acceptance_mod (Acceptance_set &set, SCM tag, SCM name)
{
  // The result tells whether TAG was one of the three acceptance tags, so add_context_mod can go
  // on to its other tags and instantiate can pass over the rest.
  if (scm_is_eq (tag, vo_symbol2scm ("default-child")))
    set.accept_default (name);
  else if (scm_is_eq (tag, vo_symbol2scm ("accepts")))
    set.accept (name);
  else if (scm_is_eq (tag, vo_symbol2scm ("denies")))
    set.deny (name);
  else
    return false;
  return true;
}
} // namespace

bool
context_mod_parts (SCM mod, SCM *tag, SCM *arg)
{
  // On a false return neither TAG nor ARG has been written, so callers must test the result before
  // they read them.
  if (scm_is_null (mod))
    return false;
  if (!scm_is_pair (mod) || !scm_is_symbol (SCM_CAR (mod))
      || !scm_is_pair (SCM_CDR (mod)))
    {
      programming_error ("context mod should be a tagged list with arguments: "
                         + vo_scm_write_string (mod));
      return false;
    }
  *tag = SCM_CAR (mod);
  *arg = SCM_CADR (mod);
  return true;
}

Context_def::Context_def ()
{
  // Comes before the allocations below: each of them may start a collection, and mark_smob then
  // finds the fields already set to '() by their initialisers.
  smobify_self ();
  context_name_ = vo_symbol2scm ("");
  input_location_ = Input ().smobbed_copy ();
}

Context_def::Context_def (Context_def const &src) : Smob<Context_def> (src)
{
  smobify_self ();
  // These lists can be shared because add_context_mod only conses onto their front: a modification
  // of the copy gives it a new head and leaves the source's list as it was.
  translator_mods_ = src.translator_mods_;
  acceptance_.assign_copy (src.acceptance_.accepted ());
  property_ops_ = src.property_ops_;
  description_ = src.description_;
  context_name_ = src.context_name_;
  aliases_ = src.aliases_;
  translator_group_type_ = src.translator_group_type_;
  Input const *where = src.origin ();
  input_location_ = (where ? *where : Input ()).smobbed_copy ();
}

SCM
Context_def::make_scm ()
{
  return (new Context_def)->unprotect_self ();
}

SCM
Context_def::mark_smob () const
{
  // Every SCM field has to be marked here or be the return value, which the collector marks
  // itself. A field left out could be freed while the definition still refers to it.
  scm_gc_mark (translator_mods_);
  acceptance_.mark ();
  scm_gc_mark (property_ops_);
  scm_gc_mark (description_);
  scm_gc_mark (context_name_);
  scm_gc_mark (aliases_);
  scm_gc_mark (translator_group_type_);
  return input_location_;
}

int
Context_def::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<Context_def ", port);
  scm_display (context_name_, port);
  scm_puts (" ", port);
  if (Input const *where = origin ())
    scm_display (vo_string2scm (where->location_string ()), port);
  scm_puts (">", port);
  return 1;
}

Input *
Context_def::origin () const
{
  return unsmob<Input> (input_location_);
}

void
Context_def::set_origin (Input const &where)
{
  input_location_ = where.smobbed_copy ();
}

void
Context_def::add_context_mod (SCM mod)
{
  SCM tag, arg;
  if (!context_mod_parts (mod, &tag, &arg))
    return;
  // Handled before strings become symbols, since a description has to stay a string.
  if (scm_is_eq (tag, vo_symbol2scm ("description")))
    {
      description_ = arg;
      return;
    }
  if (scm_is_eq (tag, vo_symbol2scm ("pop")) || scm_is_eq (tag, vo_symbol2scm ("push"))
      || scm_is_eq (tag, vo_symbol2scm ("assign"))
      || scm_is_eq (tag, vo_symbol2scm ("unset"))
      || scm_is_eq (tag, vo_symbol2scm ("apply")))
    {
      // The whole operation is kept, not only its argument, because the later elements, such as
      // the value of an assign, are needed when it is applied.
      property_ops_ = scm_cons (mod, property_ops_);
      return;
    }
  if (scm_is_string (arg))
    arg = scm_string_to_symbol (arg);
  if (scm_is_eq (tag, vo_symbol2scm ("consists"))
      || scm_is_eq (tag, vo_symbol2scm ("remove")))
    {
      // Stored before the symbol check below, so the argument of consists or remove may also be
      // something other than a name.
      translator_mods_ = scm_cons (scm_list_2 (tag, arg), translator_mods_);
      return;
    }
  // The chain below ends in an else that takes any remaining tag as the one that sets the name. A
  // new tag accepted by this test therefore needs a branch of its own.
  if (!Context_mod::is_well_formed (mod))
    {
      programming_error ("unknown context mod tag");
      return;
    }
  if (!scm_is_symbol (arg))
    {
      programming_error ("context mod argument should be a symbol or string: "
                         + vo_scm_write_string (mod));
      return;
    }
  if (apply_acceptance_mod (acceptance_, tag, arg))
    ;
  else if (scm_is_eq (tag, vo_symbol2scm ("alias")))
    aliases_ = scm_cons (arg, aliases_);
  else if (scm_is_eq (tag, vo_symbol2scm ("translator-type")))
    translator_group_type_ = arg;
  else
    context_name_ = arg;
}

SCM
Context_def::get_translator_names (SCM further) const
{
  // The stored edits are replayed oldest first and FURTHER's follow, so the latter have the last
  // word. Edits consists A, consists B, remove A leave (B); a consists A in FURTHER then gives (A
  // B).
  SCM const mods = scm_append (scm_list_2 (scm_reverse (translator_mods_),
                                           scm_is_pair (further) ? further
                                                                 : SCM_EOL));
  SCM result = SCM_EOL;
  vo_for_each (mods, [&] (SCM mod) {
    SCM tag, arg;
    if (!context_mod_parts (mod, &tag, &arg))
      return;
    if (scm_is_string (arg))
      arg = scm_string_to_symbol (arg);
    if (scm_is_eq (tag, vo_symbol2scm ("consists")))
      result = scm_cons (arg, result);
    else if (scm_is_eq (tag, vo_symbol2scm ("remove")))
      result = scm_delete (arg, result);
  });
  return result;
}

Context *
Context_def::instantiate (SCM ops)
{
  // The new context is still protected when it is returned. The caller has to make it reachable,
  // as by adding it to a parent, and then release it.
  Context *c = new Context;
  c->set_definition (self_cell (), ops);
  c->set_aliases (aliases_);
  // The context gets its own copy, so the accepts and denies in OPS change this one context and
  // not the definition.
  c->acceptance ().assign_copy (acceptance_.accepted ());
  c->set_adopts_grandchildren (scm_is_eq (context_name_, vo_symbol2scm ("Score")));
  vo_for_each (ops, [&] (SCM op) {
    SCM tag, arg;
    if (!context_mod_parts (op, &tag, &arg))
      return;
    // Arguments that are no names become #f and are skipped; the other operations in OPS are left
    // to the creator of the context.
    SCM const name = name_symbol (arg);
    if (scm_is_true (name))
      apply_acceptance_mod (c->acceptance (), tag, name);
  });
  return c;
}

void
Context_def::apply_default_property_operations (Context *c) const
{
  // A definition's own settings are located at its \context block.
  Origin_diagnostics const where (origin ());
  // Reversed back into the order of entry, so that of two settings of one property the later one
  // wins.
  apply_property_operations (c, scm_reverse (property_ops_), &where);
}

std::vector<Context_def *>
Context_def::path_to_bottom_context (Output_def const *odef, SCM name,
                                     Context_def const *from,
                                     std::size_t limit)
{
  std::vector<Context_def *> path;
  if (!odef)
    return path;
  // The chain ends at a definition whose default child is no symbol. Starting from Staff, with
  // Voice as Staff's default child and none for Voice, the path is Staff, Voice. A missing
  // definition or a cycle gives an empty path instead of a part of one.
  while (scm_is_symbol (name) && path.size () < limit)
    {
      Context_def *d = unsmob<Context_def> (find_context_def (odef, name));
      if (!d)
        {
          // Located at the definition that names the child.
          Origin_diagnostics (from ? from->origin () : nullptr)
            .warning (_f ("cannot create default child context: %s",
                          vo_scm_write_string (name).c_str ()));
          return {};
        }
      if (std::find (path.begin (), path.end (), d) != path.end ())
        {
          warning (_f ("default child context begins a cycle: %s",
                       vo_scm_write_string (name).c_str ()));
          return {};
        }
      path.push_back (d);
      from = d;
      name = d->acceptance_.default_child ();
    }
  return path;
}

std::vector<Context_def *>
Context_def::path_to_acceptable_context (Context_def const *start, SCM type,
                                         Output_def const *odef, SCM accepted)
{
  if (!odef)
    return {};
  // When a definition is bound to TYPE, only that name counts; aliases are tried only if there is
  // none. A request for Voice thus does not stop at another definition that has Voice as an alias.
  bool const by_name = unsmob<Context_def> (find_context_def (odef, type));
  auto matches = [&] (Context_def const *d) {
    return by_name ? scm_is_eq (d->context_name_, type) : d->is_alias (type);
  };
  // Breadth first, each definition met once: the shortest chain, and of
  // chains of one length the one through the earlier accepted names.
  struct Node
  {
    Context_def *def;
    long parent;
  };
  std::vector<Node> nodes;
  std::vector<Context_def const *> seen;
  // START is not expanded a second time, but children are matched before they are compared with
  // the seen ones, so a context that accepts its own kind still gets a chain of one.
  if (start)
    seen.push_back (start);
  // The value -1 stands for the starting context and ends the walk back through the parents. The
  // links are indices because nodes may move its elements when it grows.
  long head = -1;
  SCM names = accepted;
  for (;;)
    {
      std::vector<Context_def *> children;
      vo_for_each (names, [&] (SCM name) {
        if (Context_def *d = unsmob<Context_def> (find_context_def (odef, name)))
          children.push_back (d);
      });
      // With Staff and Lyrics accepted and Voice wanted, neither matches, so both are queued with
      // parent -1. Staff's names come next, Voice matches, and the walk back gives Voice, Staff,
      // which is then reversed.
      for (Context_def *d : children)
        if (matches (d))
          {
            std::vector<Context_def *> path {d};
            for (long i = head; i >= 0; i = nodes[i].parent)
              path.push_back (nodes[i].def);
            std::reverse (path.begin (), path.end ());
            return path;
          }
      for (Context_def *d : children)
        if (std::find (seen.begin (), seen.end (), d) == seen.end ())
          {
            seen.push_back (d);
            nodes.push_back (Node {d, head});
          }
      if (++head >= static_cast<long> (nodes.size ()))
        return {};
      names = nodes[head].def->acceptance_.accepted ();
    }
}

bool
Context_def::is_alias (SCM sym) const
{
  // Bottom is a role and not a name: it holds for a definition without a default child, whatever
  // its aliases say.
  if (scm_is_eq (sym, vo_symbol2scm ("Bottom")))
    return !scm_is_symbol (acceptance_.default_child ());
  return scm_is_eq (sym, context_name_) || scm_is_true (scm_memq (sym, aliases_));
}

SCM
Context_def::lookup (SCM key) const
{
  if (scm_is_eq (key, vo_symbol2scm ("default-child")))
    return acceptance_.default_child ();
  if (scm_is_eq (key, vo_symbol2scm ("consists")))
    return get_translator_names (SCM_EOL);
  if (scm_is_eq (key, vo_symbol2scm ("description")))
    return description_;
  if (scm_is_eq (key, vo_symbol2scm ("aliases")))
    return aliases_;
  if (scm_is_eq (key, vo_symbol2scm ("accepts")))
    return acceptance_.accepted ();
  // Given as stored, newest first, unlike the translator names, which are worked out from their
  // edits on each call.
  if (scm_is_eq (key, vo_symbol2scm ("property-ops")))
    return property_ops_;
  if (scm_is_eq (key, vo_symbol2scm ("context-name")))
    return context_name_;
  if (scm_is_eq (key, vo_symbol2scm ("group-type")))
    return translator_group_type_;
  return SCM_UNDEFINED;
}

SCM
Context_def::to_alist () const
{
  SCM l = SCM_EOL;
  l = scm_acons (vo_symbol2scm ("consists"), get_translator_names (SCM_EOL), l);
  l = scm_acons (vo_symbol2scm ("description"), description_, l);
  l = scm_acons (vo_symbol2scm ("aliases"), aliases_, l);
  l = scm_acons (vo_symbol2scm ("accepts"), acceptance_.accepted (), l);
  // Left out of the list when unset, as is the group type, while the other keys are present even
  // with an empty value.
  if (scm_is_symbol (acceptance_.default_child ()))
    l = scm_acons (vo_symbol2scm ("default-child"), acceptance_.default_child (), l);
  l = scm_acons (vo_symbol2scm ("property-ops"), property_ops_, l);
  l = scm_acons (vo_symbol2scm ("context-name"), context_name_, l);
  if (scm_is_symbol (translator_group_type_))
    l = scm_acons (vo_symbol2scm ("group-type"), translator_group_type_, l);
  return l;
}

SCM
find_context_def (Output_def const *odef, SCM name)
{
  if (!odef || !scm_is_symbol (name))
    return SCM_EOL;
  SCM const v = odef->lookup_variable (name);
  return unsmob<Context_def> (v) ? v : SCM_EOL;
}

void
assign_context_def (Output_def *odef, SCM def)
{
  // The name is read at this moment, so the modification that names the definition has to be
  // applied before it is bound.
  if (Context_def const *d = unsmob<Context_def> (def))
    odef->set_variable (d->get_context_name (), def);
}
