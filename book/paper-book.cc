/*
 * Turns a book's entries into paper systems and pages and hands these to the back end. output ()
 * writes the MIDI files, has pages () run the page breaker, and then calls the framework
 * procedures; classic_output () works from systems () alone. systems () expands the list from
 * get_system_specs (), where headers become titles and markup lists become lines. A book with
 * parts joins the results of its parts instead of laying out entries of its own. pages_ and
 * systems_ are #f until computed, and the empty list counts as computed.
 */
#include "paper-book.hh"
#include "request-limits.hh"
#include "phase-timer.hh"

#include "book-scm.hh"
#include "global-vars.hh"
#include "international.hh"
#include "music.hh"
#include "smobs.hh"
#include "text-interface.hh"
#include "input.hh"
#include "vora-guile.hh"
#include "output-def.hh"
#include "page-marker.hh"
#include "paper-score.hh"
#include "paper-system.hh"
#include "program-option.hh"
#include "prob.hh"
#include "vo-module.hh"
#include "warn.hh"

char const *const Paper_book::type_p_name_ = "vo:paper-book?";

Paper_book::Paper_book ()
{
  smobify_self ();
}

Paper_book::~Paper_book () = default;

SCM
Paper_book::mark_smob () const
{
  // paper_ and parent_ are plain pointers, so their cells have to be marked by hand to keep the
  // objects alive.
  if (paper_)
    scm_gc_mark (paper_->self_cell ());
  if (parent_)
    scm_gc_mark (parent_->self_cell ());
  scm_gc_mark (header_);
  scm_gc_mark (header_0_);
  scm_gc_mark (pages_);
  scm_gc_mark (performances_);
  scm_gc_mark (scores_);
  scm_gc_mark (bookparts_);
  // The collector marks the returned value itself, so systems_ needs no scm_gc_mark.
  return systems_;
}

Output_def *
Paper_book::top_paper () const
{
  Output_def *paper = paper_;
  while (paper && paper->parent_)
    paper = paper->parent_;
  return paper;
}

SCM
Paper_book::header () const
{
  // Climbs to the nearest book with a header module. If none has one, the outermost book's header_
  // is returned as it is, so the result still has to pass through module_list ().
  Paper_book const *b = this;
  while (!Book_scm::is_module (b->header_) && b->parent_)
    b = b->parent_;
  return b->header_;
}

SCM
Paper_book::performances () const
{
  // A copying reverse: performances_ itself must stay intact, since write_midis () still counts it
  // after this call.
  return scm_reverse (performances_);
}

namespace
{
SCM
module_list (SCM x)
{
  return Book_scm::is_module (x) ? scm_list_1 (x) : SCM_EOL;
}

// The paper variable NAME, #f when unbound.
SCM
paper_var (Output_def const *paper, SCM name)
{
  SCM v = paper->lookup_variable (name);
  return SCM_UNBNDP (v) ? SCM_BOOL_F : v;
}

// The title that the paper's procedure VAR draws for SCOPES, aligned with
// its top at 0; empty when there is none.  The procedure is the user's,
// so it runs under a catch.
Stencil
title (Output_def *paper, SCM var, SCM scopes)
{
  Stencil t;
  SCM proc = paper_var (paper, var);
  if (vo_is_procedure (proc))
    {
      SCM s = vo_protected_call (proc, scm_list_2 (paper->self_cell (), scopes),
                                 "", SCM_BOOL_F);
      if (Stencil *st = unsmob<Stencil> (s))
        t = *st;
    }
  if (!t.is_empty ())
    t.align_to (Y, 1.0);
  return t;
}

// Appends the elements of the list L, in reverse, to ACC.
SCM
prepend_reversed (SCM l, SCM acc)
{
  walk_list (l, [&acc] (SCM x) { acc = scm_cons (x, acc); });
  return acc;
}
} // namespace

Stencil
Paper_book::book_title ()
{
  return title (paper_, vo_symbol2scm ("book-title"), module_list (header ()));
}

Stencil
Paper_book::score_title (SCM header)
{
  return title (paper_, vo_symbol2scm ("score-title"),
                scm_append (scm_list_2 (module_list (header),
                                        module_list (this->header ()))));
}

namespace
{
// Header titles keep their footnotes as markup lines do; a title without
// any gets no property.
void
set_title_footnotes (Prob *ps, Stencil const &title)
{
  SCM const notes = get_footnotes_in_reading_order (title.expr ());
  if (scm_is_pair (notes))
    set_property (ps, "footnotes", notes);
}
} // namespace

SCM
Paper_book::get_score_title (SCM header)
{
  Stencil t = score_title (header);
  // The score's header gave no title, so the book's header takes its place.
  if (t.is_empty ())
    t = score_title (this->header ());
  if (t.is_empty ())
    return SCM_BOOL_F;
  // The new system is protected; get_system_specs () releases it through add_system ().
  Prob *ps = make_paper_system (
    paper_var (paper_, vo_symbol2scm ("score-title-properties")));
  paper_system_set_stencil (ps, t);
  set_title_footnotes (ps, t);
  return ps->self_cell ();
}

void
set_page_permission (SCM spec, SCM symbol, SCM permission)
{
  // The column half waits for line breaking: a paper score has no
  // columns yet.
  if (Prob *p = unsmob<Prob> (spec))
    p->internal_set_property (symbol, permission);
}

// get_system_specs () passes as SPEC the entry before the one that HEADER belongs to, since a
// permission governs the break after its system.
void
set_system_penalty (SCM spec, SCM header)
{
  if (!Book_scm::is_module (header))
    return;
  SCM var = vo_module_lookup (header, vo_symbol2scm ("breakbefore"));
  if (!SCM_VARIABLEP (var) || scm_is_false (scm_variable_bound_p (var)))
    return;
  SCM value = scm_variable_ref (var);
  // #t forces a break, #f stores the empty list, for which systems () sets the penalty 10001, and
  // other values leave SPEC alone.
  if (scm_is_eq (value, SCM_BOOL_T))
    {
      set_page_permission (spec, vo_symbol2scm ("page-break-permission"),
                           vo_symbol2scm ("force"));
      set_page_permission (spec, vo_symbol2scm ("line-break-permission"),
                           vo_symbol2scm ("force"));
    }
  else if (scm_is_eq (value, SCM_BOOL_F))
    set_page_permission (spec, vo_symbol2scm ("page-break-permission"),
                         SCM_EOL);
}

void
set_labels (SCM spec, SCM labels)
{
  if (Prob *p = unsmob<Prob> (spec))
    set_property (p, "labels",
                  scm_append (scm_list_2 (get_property (p, "labels"), labels)));
}

SCM
dump_fields ()
{
  SCM fields = SCM_EOL;
  // Walking backwards while consing leaves the symbols in the order of the global list.
  for (auto i = dump_header_fieldnames_global.rbegin ();
       i != dump_header_fieldnames_global.rend (); i++)
    fields = scm_cons (scm_from_utf8_symbol (i->c_str ()), fields);
  return fields;
}

namespace
{
// Adds the paper system PS to SPECS and releases its protection.
void
add_system (SCM *specs, Prob *ps)
{
  *specs = scm_cons (ps->self_cell (), *specs);
  // The list now holds the system, so the extra protection can go; releasing it before the cons
  // could lose the object.
  ps->unprotect_self ();
}
} // namespace

SCM
Paper_book::get_system_specs ()
{
  // specs is built newest first, so its head is the entry before the current one; the final
  // reverse restores book order.
  SCM specs = SCM_EOL;
  Stencil t = book_title ();
  if (!t.is_empty ())
    {
      Prob *ps = make_paper_system (
        paper_var (paper_, vo_symbol2scm ("book-title-properties")));
      paper_system_set_stencil (ps, t);
      set_title_footnotes (ps, t);
      add_system (&specs, ps);
    }

  SCM page_properties
    = scm_call_1 (Book_scm::vora_ref ("layout-extract-page-properties"),
                  paper_->self_cell ());
  SCM header = SCM_EOL;
  SCM labels = SCM_EOL;
  // scores_ is newest first. A copy is reversed, because this method may run again on the same
  // list.
  for (SCM s = scm_reverse (scores_); scm_is_pair (s); s = scm_cdr (s))
    {
      SCM entry = scm_car (s);
      if (Book_scm::is_module (entry))
        {
          // A later header replaces an earlier one that no score has used yet; header_0_ keeps the
          // first for classic_output ().
          header = entry;
          if (scm_is_null (header_0_))
            header_0_ = entry;
        }
      else if (Page_marker *marker = unsmob<Page_marker> (entry))
        {
          // The permission goes to the entry just before the marker; while specs is still empty
          // there is none, and the permission is dropped.
          if (scm_is_symbol (marker->permission_symbol ())
              && scm_is_pair (specs))
            set_page_permission (scm_car (specs), marker->permission_symbol (),
                                 marker->permission_value ());
          if (scm_is_symbol (marker->label ()))
            labels = scm_cons (marker->label (), labels);
        }
      else if (unsmob<Music_output> (entry))
        {
          // Other music output is passed over, leaving header and labels for a later entry.
          if (!unsmob<Paper_score> (entry))
            continue;
          SCM score_title = get_score_title (header);
          // Has to come before the title is added: the break belongs ahead of the title, not
          // between title and score.
          if (scm_is_pair (specs))
            set_system_penalty (scm_car (specs), header);
          if (Prob *ps = unsmob<Prob> (score_title))
            add_system (&specs, ps);
          // A header serves one score; without this the next score would repeat its title.
          header = SCM_EOL;
          specs = scm_cons (entry, specs);
          if (scm_is_pair (labels))
            {
              set_labels (entry, labels);
              labels = SCM_EOL;
            }
        }
      else if (Book_scm::is_markup_list (entry))
        {
          // Markup commands are the user's: one that raises loses its
          // lines, not the book.
          // Its messages are located where it stands.
          Input const *const origin
            = unsmob<Input> (Text_interface::markup_origin (entry));
          Origin_diagnostics const where (origin);
          // The dynwind context holds the address of where, so it must end on both paths out
          // before where is destroyed.
          scm_dynwind_begin (static_cast<scm_t_dynwind_flags> (0));
          Text_interface::dynwind_text_origin (&where);
          SCM lines = SCM_EOL;
          try
            {
              lines = vo_protected_call (
                Book_scm::vora_ref ("interpret-markup-list"),
                scm_list_3 (paper_->self_cell (), page_properties, entry),
                origin ? origin->message_location ().c_str () : "", SCM_EOL);
            }
          catch (Request_ended const &)
            {
              // A limit ends the request: the place is left first.
              scm_dynwind_end ();
              throw;
            }
          scm_dynwind_end ();
          Prob *first = nullptr;
          Prob *last = nullptr;
          for (SCM l = lines; scm_is_pair (l); l = scm_cdr (l))
            {
              Stencil *st = unsmob<Stencil> (scm_car (l));
              if (!st)
                {
                  programming_error (_ ("markup line is not a stencil"));
                  continue;
                }
              Prob *ps = make_paper_system (SCM_EOL);
              // Set explicitly, because systems () answers an empty permission with the penalty
              // 10001 on whatever follows.
              set_property (ps, "page-break-permission", vo_symbol2scm ("allow"));
              set_property (ps, "page-turn-permission", vo_symbol2scm ("allow"));
              set_property (ps, "last-markup-line", SCM_BOOL_F);
              set_property (ps, "first-markup-line", SCM_BOOL_F);
              paper_system_set_stencil (ps, *st);
              set_property (ps, "footnotes",
                            get_footnotes_in_reading_order (st->expr ()));
              set_property (ps, "is-title", SCM_BOOL_T);
              // With three lines, the first becomes first and the other two get tight-spacing, the
              // third ending up as last.
              if (!first)
                first = ps;
              else
                {
                  set_property (ps, "tight-spacing", SCM_BOOL_T);
                  last = ps;
                }
              add_system (&specs, ps);
              // Pending labels land on the first line made; a list that yields no lines leaves
              // them for a later entry.
              if (scm_is_pair (labels))
                {
                  set_labels (ps->self_cell (), labels);
                  labels = SCM_EOL;
                }
            }
          // A list of one line leaves last null, so that line keeps both flags at #f.
          if (first && last)
            {
              set_property (last, "last-markup-line", SCM_BOOL_T);
              set_property (first, "first-markup-line", SCM_BOOL_T);
            }
          // Keeps the lines, and so the stencils that st pointed to, from being collected during
          // the loop.
          scm_remember_upto_here_1 (lines);
        }
    }
  return scm_reverse_x (specs, SCM_EOL);
}

SCM
Paper_book::systems ()
{
  if (scm_is_true (systems_))
    return systems_;
  // Set before the work starts, so a nested call returns the empty list instead of recursing.
  systems_ = SCM_EOL;
  SCM all = SCM_EOL;
  if (scm_is_pair (bookparts_))
    {
      // Parts come in the order bookparts_ holds them. Their systems keep the numbers and
      // penalties they got there, so numbering starts at 1 again in a part that has its own
      // scores.
      for (SCM p = bookparts_; scm_is_pair (p); p = scm_cdr (p))
        if (Paper_book *part = unsmob<Paper_book> (scm_car (p)))
          all = prepend_reversed (part->systems (), all);
      systems_ = scm_reverse_x (all, SCM_EOL);
      return systems_;
    }

  for (SCM s = get_system_specs (); scm_is_pair (s); s = scm_cdr (s))
    {
      SCM spec = scm_car (s);
      if (Paper_score *ps = unsmob<Paper_score> (spec))
        {
          SCM v = ps->get_paper_systems ();
          for (size_t i = 0; scm_is_vector (v) && i < scm_c_vector_length (v); i++)
            all = scm_cons (scm_c_vector_ref (v, i), all);
        }
      else
        all = scm_cons (spec, all);
    }

  // Only property objects are numbered and placed.
  SCM list = SCM_EOL;
  for (SCM s = all; scm_is_pair (s); s = scm_cdr (s))
    if (unsmob<Prob> (scm_car (s)))
      list = scm_cons (scm_car (s), list);
    else
      programming_error (_ ("paper system is not a property object"));

  long number = 1;
  Prob *previous = nullptr;
  for (SCM s = list; scm_is_pair (s); s = scm_cdr (s))
    {
      Prob *system = unsmob<Prob> (scm_car (s));
      set_property (system, "number", scm_from_long (number++));
      // Puts 10000 on the system after a title, unless a penalty is already there, such as one
      // that the previous round derived from a permission.
      if (previous && is_true (get_property (previous, "is-title"))
          && !scm_is_number (get_property (system, "penalty")))
        set_property (system, "penalty", scm_from_int (10000));
      if (scm_is_pair (scm_cdr (s)))
        {
          // A system's permission decides the penalty of the one after it. A markup line carries
          // allow, which matches neither case, so its successor, if it has no penalty yet, gets
          // 10000 from the title rule in the next round.
          Prob *next = unsmob<Prob> (scm_cadr (s));
          SCM permission = get_property (system, "page-break-permission");
          if (scm_is_null (permission))
            set_property (next, "penalty", scm_from_int (10001));
          else if (scm_is_eq (permission, vo_symbol2scm ("force")))
            set_property (next, "penalty", scm_from_int (-10001));
        }
      previous = system;
    }
  systems_ = list;
  return systems_;
}

SCM
Paper_book::pages ()
{
  if (scm_is_true (pages_))
    return pages_;
  pages_ = SCM_EOL;
  if (scm_is_pair (bookparts_))
    {
      SCM all = SCM_EOL;
      for (SCM p = bookparts_; scm_is_pair (p); p = scm_cdr (p))
        if (Paper_book *part = unsmob<Paper_book> (scm_car (p)))
          all = prepend_reversed (part->pages (), all);
      pages_ = scm_reverse_x (all, SCM_EOL);
      return pages_;
    }
  if (scm_is_null (scores_))
    return pages_;

  // The breaker is the score's to set: anything but a procedure is
  // reported at the paper block, and the default breaks the pages.
  SCM breaker = paper_var (paper_, vo_symbol2scm ("page-breaking"));
  if (!vo_is_procedure (breaker))
    {
      paper_->origin ().non_fatal_error (
        _f ("`page-breaking' must be a procedure, not %s",
            vo_scm_write_string (breaker).c_str ()));
      breaker = Book_scm::vora_ref ("vo:optimal-breaking");
    }
  // The library's own breaker is no code of the score's: a limit met while
  // it runs is located at the score, not at the paper block.
  Origin_diagnostics const where (&paper_->origin ());
  bool const own
    = scm_is_eq (breaker, Book_scm::vora_ref ("vo:optimal-breaking"));
  SCM pages
    = call_user_procedure_1 (own ? nullptr : &where, breaker, self_cell ());
  if (scm_ilength (pages) < 0)
    {
      paper_->origin ().non_fatal_error (_ ("page breaking gave no list of pages"));
      pages = SCM_EOL;
    }
  // Stored before the stencils are made and the post-process runs, so a call to pages () from
  // there gets this list instead of breaking anew.
  pages_ = pages;

  SCM page_stencil = scm_variable_ref (
    scm_c_module_lookup (scm_c_resolve_module ("scm page"), "page-stencil"));
  for (SCM p = pages; scm_is_pair (p); p = scm_cdr (p))
    {
      check_request_limits ();
      scm_call_1 (page_stencil, scm_car (p));
    }

  SCM post = paper_var (paper_, vo_symbol2scm ("page-post-process"));
  if (vo_is_procedure (post))
    scm_call_2 (post, paper_->self_cell (), pages);

  // A breaker that asked for systems () has filled the cache; otherwise the systems are gathered
  // from the pages' lines.
  if (scm_is_false (systems_))
    {
      SCM all = SCM_EOL;
      for (SCM p = pages; scm_is_pair (p); p = scm_cdr (p))
        if (Prob *page = unsmob<Prob> (scm_car (p)))
          all = prepend_reversed (get_property (page, "lines"), all);
      systems_ = scm_reverse_x (all, SCM_EOL);
    }
  return pages_;
}

namespace
{
void
write_midis (Paper_book *book, SCM output, long *performance_number)
{
  if (!scm_is_pair (book->performances_))
    return;
  // Numbers continue across parts: a part that starts at 0 and has three performances leaves 3 for
  // the next.
  scm_call_3 (Book_scm::vora_ref ("write-performances-midis"),
              book->performances (), output,
              scm_from_long (*performance_number));
  *performance_number += scm_ilength (book->performances_);
}

// The name of the back end's framework module, (scm framework-NAME).
SCM
framework_module_name ()
{
  // A back end named svg gives (scm framework-svg).
  std::string const name = "framework-" + get_output_backend_name ();
  return scm_list_2 (vo_symbol2scm ("scm"), scm_from_utf8_symbol (name.c_str ()));
}

// Resolved once no native object lives here: loading may throw.
SCM
framework_module ()
{
  return scm_resolve_module (framework_module_name ());
}

SCM
framework_procedure (SCM module, SCM name)
{
  // scm_module_variable () gives #f for a missing name instead of raising, so output () can warn
  // and go on.
  SCM var = scm_module_variable (module, name);
  return SCM_VARIABLEP (var) && scm_is_true (scm_variable_bound_p (var))
           ? scm_variable_ref (var)
           : SCM_BOOL_F;
}

void
warn_unsupported (char const *format)
{
  warning (_f (format, get_output_backend_name ()));
}
} // namespace

long
Paper_book::output_aux (SCM output, bool is_last, long *first_page_number,
                        long *first_performance_number)
{
  // Done first and regardless of pages, so a book with performances and no scores still gets its
  // MIDI files.
  write_midis (this, output, first_performance_number);
  if (scm_is_pair (bookparts_))
    {
      long pages = 0;
      // Of three parts the third alone inherits is_last; in nested books a part is last if its
      // enclosing ones are too.
      for (SCM p = bookparts_; scm_is_pair (p); p = scm_cdr (p))
        if (Paper_book *part = unsmob<Paper_book> (scm_car (p)))
          pages += part->output_aux (output,
                                     is_last && !scm_is_pair (scm_cdr (p)),
                                     first_page_number,
                                     first_performance_number);
      return pages;
    }
  if (scm_is_null (scores_))
    return 0;
  // Both variables must be set before pages () runs, since its result is cached and a later change
  // would not reach it.
  paper_->set_variable (vo_symbol2scm ("first-page-number"),
                        scm_from_long (*first_page_number));
  paper_->set_variable (vo_symbol2scm ("is-last-bookpart"),
                        scm_from_bool (is_last));
  long const count = scm_ilength (pages ());
  *first_page_number += count;
  return count;
}

void
Paper_book::output (SCM output)
{
  SCM first = paper_->c_variable ("first-page-number");
  long first_page_number = is_scm<int> (first) ? scm_to_long (first) : 1;
  long performance_number = 0;

  // A paper without line-width gets the full paper-width, before any layout starts.
  if (SCM_UNBNDP (paper_->c_variable ("line-width")))
    {
      SCM width = paper_->c_variable ("paper-width");
      if (!SCM_UNBNDP (width))
        paper_->set_variable (vo_symbol2scm ("line-width"), width);
    }

  // With no pages the framework is not loaded; the MIDI files are written by then.
  if (output_aux (output, true, &first_page_number, &performance_number) <= 0)
    return;

  Phase_timer::mark ("output");
  SCM scopes = module_list (header ());
  SCM module = framework_module ();
  struct Framework
  {
    char const *option;
    char const *procedure;
    char const *warning;
  };
  static Framework const frameworks[] = {
    {"print-pages", "output-framework",
     "program option -dprint-pages not supported by backend `%s'"},
    {"preview", "output-preview-framework",
     "program option -dpreview not supported by backend `%s'"},
    {"crop", "output-crop-framework",
     "program option -dcrop not supported by backend `%s'"},
  };
  // The options are independent: print-pages and crop together run two procedures on the same
  // pages.
  for (Framework const &f : frameworks)
    if (get_program_option (f.option))
      {
        SCM proc = framework_procedure (module, scm_from_utf8_symbol (f.procedure));
        if (vo_is_procedure (proc))
          scm_call_4 (proc, output, self_cell (), scopes, dump_fields ());
        else
          warn_unsupported (f.warning);
      }
}

SCM
Paper_book::classic_output_aux (SCM output, long *first_performance_number)
{
  write_midis (this, output, first_performance_number);
  return systems ();
}

void
Paper_book::classic_output (SCM output)
{
  long performance_number = 0;
  // Must run before scopes is built: systems () sets header_0_ through get_system_specs ().
  classic_output_aux (output, &performance_number);
  SCM scopes = scm_append (
    scm_list_2 (module_list (header_0_), module_list (header ())));
  // Unlike framework_procedure (), this lookup raises an error if the back end has no classic
  // procedure.
  SCM proc = scm_variable_ref (
    scm_module_lookup (framework_module (), vo_symbol2scm ("output-classic-framework")));
  scm_call_4 (proc, output, self_cell (), scopes, dump_fields ());
  progress_indication ("\n");
}
