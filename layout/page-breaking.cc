/*
 * Turns the scores and titles of a book into pages. Construction lists them in system_specs_, then
 * derives breaks_, the places where a page search may break, and chunks_, the stretches whose line
 * counts are chosen independently. set_current_breakpoints or set_to_ideal_line_configuration
 * selects a range of breaks and fills current_configurations_ with line counts per chunk;
 * cache_line_details turns one of these into lines with heights, which the page packing scores.
 * Once a division is chosen, break_into_pieces breaks the scores, systems gathers the results and
 * make_pages lays out and draws them, in that order. A failing page procedure sets failed_, after
 * which no page procedure is called again.
 */
#include "page-breaking.hh"
#include "phase-timer.hh"

#include "international.hh"
#include "item.hh"
#include "output-def.hh"
#include "page-layout-problem.hh"
#include "page-spacing.hh"
#include "paper-book.hh"
#include "paper-column.hh"
#include "paper-score.hh"
#include "prob.hh"
#include "system.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

double
real_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

// An exact integer in the signed 32-bit range, else FALLBACK.
bool
read_int32 (SCM x, int *out)
{
  if (!scm_is_exact_integer (x) || !scm_is_signed_integer (x, INT_MIN, INT_MAX))
    return false;
  *out = scm_to_int (x);
  return true;
}

// Zero doubles as "not set" for the systems-per-page settings, so a negative, fractional or
// out-of-range value counts as no setting.
int
count_or_zero (SCM x)
{
  int v = 0;
  if (!read_int32 (x, &v) || v < 0)
    return 0;
  return v;
}

bool
is_force (SCM permission)
{
  return scm_is_eq (permission, vo_symbol2scm ("force"));
}
} // namespace

bool
Break_position::operator< (Break_position const &other) const
{
  return (system_spec_index_ == VPOS && other.system_spec_index_ != VPOS)
         || (system_spec_index_ < other.system_spec_index_)
         || (system_spec_index_ == other.system_spec_index_
             && score_break_ < other.score_break_);
}

// A position with index VPOS is the start of the book and comes before everything, itself
// included. A position inside a spec is not before or at the start, hence the test that the other
// index is not VPOS. Within one spec score_break_ decides: (2, 3) <= (2, 3) holds, (2, 4) <= (2,
// 3) does not.
bool
Break_position::operator<= (Break_position const &other) const
{
  return (system_spec_index_ == VPOS)
         || (system_spec_index_ < other.system_spec_index_
             && other.system_spec_index_ != VPOS)
         || (system_spec_index_ == other.system_spec_index_
             && score_break_ <= other.score_break_);
}

// Drawn when a page first has footnotes: a score without them draws no
// separator.
double
Page_breaking::footnote_separator_stencil_height () const
{
  if (!separator_height_known_)
    {
      // The flag is set before the lookup, so the stencil is built at most once. Without a paper
      // the height keeps its initial value.
      separator_height_known_ = true;
      if (Output_def *paper = book_ ? book_->paper_ : nullptr)
        {
          Stencil const sep
            = Page_layout_problem::get_footnote_separator_stencil (paper);
          footnote_separator_stencil_height_
            = sep.is_empty (Y) ? 0.0 : sep.extent (Y).length ();
        }
    }
  return footnote_separator_stencil_height_;
}

void
Page_breaking::paper_warning (std::string const &message) const
{
  if (book_ && book_->paper_)
    book_->paper_->origin ().warning (message);
  else
    warning (message);
}

// Without a book or paper each setting falls back to its default. The predicates decide which
// columns and titles are entered in breaks_; they are used during construction and not stored
// here.
Page_breaking::Page_breaking (Paper_book *pb, Break_predicate is_break,
                              Prob_break_predicate prob_is_break)
  : book_ (pb)
{
  Output_def *paper = pb ? pb->paper_ : nullptr;
  auto var = [paper] (char const *name) {
    return paper ? paper->c_variable (name) : SCM_UNDEFINED;
  };
  paper_height_ = real_or (var ("paper-height"), 1.0);
  // Just the value #t turns raggedness on; an unset variable or any other value leaves pages
  // stretched to the bottom.
  ragged_ = scm_is_eq (var ("ragged-bottom"), SCM_BOOL_T);
  ragged_last_ = scm_is_eq (var ("ragged-last-bottom"), SCM_BOOL_T);
  systems_per_page_ = count_or_zero (var ("systems-per-page"));
  max_systems_per_page_ = count_or_zero (var ("max-systems-per-page"));
  min_systems_per_page_ = count_or_zero (var ("min-systems-per-page"));
  // read_int32 writes its output only on success, so this default survives an unset or unusable
  // orphan-penalty.
  orphan_penalty_ = 100000;
  read_int32 (var ("orphan-penalty"), &orphan_penalty_);
  footnote_padding_ = real_or (var ("footnote-padding"), 0);
  in_note_padding_ = real_or (var ("in-note-padding"), 0);
  footnote_footer_padding_ = real_or (var ("footnote-footer-padding"), 0);
  footnote_number_raise_ = real_or (var ("footnote-number-raise"), 0);
  // Read once: the page spacing asks for them at every line it adds.
  top_system_spacing_ = read_edge_spacing ("top-system-spacing");
  top_markup_spacing_ = read_edge_spacing ("top-markup-spacing");
  last_bottom_spacing_ = read_edge_spacing ("last-bottom-spacing");

  // An exact count and a range cannot both hold, so systems-per-page wins. With systems-per-page 4
  // and a minimum of 2, the minimum is dropped and both limits become 4 through the accessors
  // below.
  if (systems_per_page_ && (max_systems_per_page_ || min_systems_per_page_))
    {
      paper_warning (_ ("ignoring min-systems-per-page and max-systems-per-page"
                        " because systems-per-page was set"));
      min_systems_per_page_ = max_systems_per_page_ = 0;
    }
  else if (max_systems_per_page_
           && max_systems_per_page_ < min_systems_per_page_)
    {
      paper_warning (_ ("min-systems-per-page is larger than"
                        " max-systems-per-page, ignoring both values"));
      min_systems_per_page_ = max_systems_per_page_ = 0;
    }

  SCM module = scm_c_resolve_module ("scm page");
  SCM make = scm_module_variable (module, vo_symbol2scm ("make-page"));
  SCM height
    = scm_module_variable (module, vo_symbol2scm ("calc-printable-height"));
  // scm_module_variable gives #f for an unbound name, and dereferencing that would raise an error.
  if (scm_is_true (make))
    make_page_proc_ = scm_variable_ref (make);
  if (scm_is_true (height))
    printable_height_proc_ = scm_variable_ref (height);

  // The order matters: the search for breaks walks system_specs_, which this call fills.
  create_system_list ();
  Phase_timer::mark ("line breaking");
  find_chunks_and_breaks (is_break, prob_is_break);
}

// Gives up the protection that create_system_list took on the titles, unless systems has already
// done so.
Page_breaking::~Page_breaking ()
{
  if (!titles_released_)
    for (System_spec const &s : system_specs_)
      if (s.prob_)
        scm_gc_unprotect_object (s.prob_->self_cell ());
}

// An exact systems-per-page serves as both limits. A result of 0 means that there is no upper
// limit.
int
Page_breaking::max_systems_per_page () const
{
  return systems_per_page_ ? systems_per_page_ : max_systems_per_page_;
}

int
Page_breaking::min_systems_per_page () const
{
  return systems_per_page_ ? systems_per_page_ : min_systems_per_page_;
}

// Flattens the book's specs, in order, into scores to be broken into lines and finished blocks,
// titles among them. Entries of other kinds are skipped.
void
Page_breaking::create_system_list ()
{
  SCM specs = book_ ? book_->get_system_specs () : SCM_EOL;
  for (SCM s = specs; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM entry = scm_car (s);
      if (Paper_score *ps = unsmob<Paper_score> (entry))
        {
          if (ps->root_system () && !ps->get_break_indices ().empty ())
            system_specs_.push_back (System_spec (ps));
          else
            {
              // A score without columns stands as the paper systems it
              // was given, each a block that may end a page.
              SCM v = ps->get_paper_systems ();
              for (size_t i = 0;
                   scm_is_vector (v) && i < scm_c_vector_length (v); i++)
                if (Prob *p = unsmob<Prob> (scm_c_vector_ref (v, i)))
                  {
                    // A permission that is already set is kept; just an empty one becomes "allow".
                    // cache_line_details joins a line without a permission symbol to the next one,
                    // which would glue these blocks together.
                    if (scm_is_null (get_property (p, "page-break-permission")))
                      set_property (p, "page-break-permission",
                                    vo_symbol2scm ("allow"));
                    // system_specs_ is plain C++ storage that the collector does not look into, so
                    // the block is protected for as long as it is held there. This is balanced by
                    // one unprotect, in systems or in the destructor.
                    scm_gc_protect_object (p->self_cell ());
                    system_specs_.push_back (System_spec (p));
                  }
            }
        }
      else if (Prob *p = unsmob<Prob> (entry))
        {
          scm_gc_protect_object (p->self_cell ());
          system_specs_.push_back (System_spec (p));
        }
    }
  // An empty book still gets one spec, holding neither score nor title, so system_specs_ is never
  // empty after this.
  if (system_specs_.empty ())
    system_specs_.push_back (System_spec ());
}

// Fills breaks_, chunks_ and line_breaking_ in one walk. A chunk ends at a forced page break, at
// the end of a score or after a title. A break is a place accepted by the predicate, or the end of
// the last spec.
void
Page_breaking::find_chunks_and_breaks (Break_predicate is_break,
                                       Prob_break_predicate prob_is_break)
{
  // Entry 0 of both lists is the start of the book, which chunk_list relies on when it skips the
  // chunks up to a start position.
  breaks_.push_back (Break_position ());
  chunks_.push_back (Break_position ());

  for (vsize i = 0; i < system_specs_.size (); i++)
    {
      System_spec const &spec = system_specs_[i];
      bool const last_spec = i + 1 == system_specs_.size ();
      if (Paper_score *ps = spec.pscore_)
        {
          std::vector<Grob *> const cols = ps->get_columns ();
          SCM system_count = ps->layout ()->c_variable ("system-count");
          bool const fixed = scm_is_number (system_count);
          std::vector<Grob *> forced;
          if (fixed)
            {
              double const n = scm_is_real (system_count)
                                 ? scm_to_double (system_count)
                                 : 0.0;
              // The wanted count is held between 0 and the number of columns before the cast,
              // since a double outside the range of vsize cannot be converted. A system-count of
              // 500 on 40 columns becomes 40, and 0.5 becomes 0.
              vsize const count
                = n >= 1 ? static_cast<vsize> (std::min<double> (
                    n, static_cast<double> (cols.size ())))
                         : 0;
              // With a fixed system-count the lines are settled before any page is considered: a
              // breaker without page breaks lays out the whole score, and the last column of each
              // resulting line goes into forced. The loop below then skips all other columns, so a
              // page can end just where a line does.
              Constrained_breaking temporary (ps);
              for (Line_details const &d :
                   temporary.line_details (0, VPOS, count))
                forced.push_back (d.last_column_);
            }

          // The columns at which the final line breaker may start or stop, beginning with the
          // first column of the score. Positions refer to them by index through score_break_.
          std::vector<vsize> line_breaker_columns (1, 0);
          vsize forced_index = 0;
          vsize saved_forced = 0;
          for (vsize j = 0; j < cols.size (); j++)
            {
              if (!forced.empty ())
                {
                  if (forced_index >= forced.size ()
                      || forced[forced_index] != cols[j])
                    continue;
                  forced_index++;
                }
              bool const last = j + 1 == cols.size ();
              bool const break_point = is_break && j > 0 && is_break (cols[j]);
              bool const chunk_end
                = is_force (get_property (cols[j], "page-break-permission"));
              // The size taken before the push below is the index this column will have in
              // line_breaker_columns, which keeps score_break_ and the line breaker's numbering in
              // step.
              Break_position cur (i, line_breaker_columns.size (), cols[j],
                                  last);
              // Counts the forced lines since the last chunk end. With lines ending at columns 10,
              // 20 and 30 and a forced page break at 20, the chunks get 2 and 1: forced_index is 2
              // at column 20, and 3 - 2 is 1 at column 30.
              if (fixed)
                cur.forced_line_count_ = forced_index - saved_forced;
              // The end of the last spec is entered even if the predicate refuses it, so that a
              // range of breaks can reach the end of the book.
              if (break_point || (last_spec && last))
                breaks_.push_back (cur);
              if (chunk_end || last)
                {
                  chunks_.push_back (cur);
                  saved_forced = forced_index;
                }
              if ((break_point || chunk_end) && !last)
                line_breaker_columns.push_back (j);
            }
          line_breaking_.push_back (Constrained_breaking (ps, line_breaker_columns));
        }
      else if (Prob *p = spec.prob_)
        {
          // A title has no columns, so its position carries VPOS as score_break_; next_system goes
          // past it by the spec's kind rather than by score_ends_.
          Break_position title (i, VPOS, nullptr, false);
          if ((prob_is_break && prob_is_break (p)) || last_spec)
            breaks_.push_back (title);
          chunks_.push_back (title);
          // A breaker without a score holds the title's place, so that line_breaking_ and
          // system_specs_ share their indices.
          line_breaking_.push_back (Constrained_breaking (nullptr));
        }
    }
}

// Finds the spec that supplies the first line after B: spec 0 from the start of the book, the
// following one after a title or a finished score, and the same score after a break inside it. The
// result can be one past the last spec, so callers compare it with the size.
vsize
Page_breaking::next_system (Break_position const &b) const
{
  vsize const sys = b.system_spec_index_;
  if (sys == VPOS)
    return 0;
  if (sys < system_specs_.size () && system_specs_[sys].prob_)
    return sys + 1;
  if (b.score_ends_)
    return sys + 1;
  return sys;
}

// Translates two positions into the index range of the line breaker of SYS. A start in an earlier
// spec becomes 0 and an end in a later one becomes VPOS, the end of the score. From (2, 3) to (4,
// 1), score 2 gets 3 to VPOS, score 3 gets 0 to VPOS and score 4 gets 0 to 1.
void
Page_breaking::line_breaker_args (vsize sys, Break_position const &start,
                                  Break_position const &end,
                                  vsize *line_breaker_start,
                                  vsize *line_breaker_end) const
{
  *line_breaker_start = start.system_spec_index_ == sys ? start.score_break_ : 0;
  *line_breaker_end = end.system_spec_index_ == sys ? end.score_break_ : VPOS;
}

// Returns the positions that bound the chunks between two breaks, both ends included, so n + 1
// positions describe n chunks. Since the start and end are added by hand, the loops leave out
// chunk ends equal to them; otherwise an empty chunk would appear at either edge.
std::vector<Break_position>
Page_breaking::chunk_list (vsize start_index, vsize end_index) const
{
  Break_position const start = breaks_[start_index];
  Break_position const end = breaks_[end_index];
  vsize i = 0;
  while (i < chunks_.size () && chunks_[i] <= start)
    i++;
  std::vector<Break_position> ret (1, start);
  for (; i < chunks_.size () && chunks_[i] < end; i++)
    ret.push_back (chunks_[i]);
  ret.push_back (end);
  return ret;
}

// Entry k bounds the systems between chunks[k] and chunks[k + 1]. Titles keep 0, because system
// counts cover score lines alone. A forced line count is returned for both the minimum and the
// maximum, which leaves that chunk no choice.
Page_breaking::Line_division
Page_breaking::system_count_bounds (std::vector<Break_position> const &chunks,
                                    bool min)
{
  Line_division ret (chunks.size () ? chunks.size () - 1 : 0, 0);
  for (vsize k = 0; k + 1 < chunks.size (); k++)
    {
      vsize const sys = next_system (chunks[k]);
      if (chunks[k + 1].forced_line_count_)
        ret[k] = chunks[k + 1].forced_line_count_;
      else if (sys < system_specs_.size () && system_specs_[sys].pscore_)
        {
          vsize s, e;
          line_breaker_args (sys, chunks[k], chunks[k + 1], &s, &e);
          // A chunk that ends where it starts (a page break at a score's
          // first column) holds no line.
          int const most = line_breaking_[sys].max_system_count (s, e);
          // Capping the minimum at the maximum keeps the pair ordered, so that an empty chunk
          // yields 0 and 0 rather than a range with no member.
          int const v
            = min ? std::min (line_breaking_[sys].min_system_count (s, e), most)
                  : most;
          ret[k] = static_cast<vsize> (std::max (v, 0));
        }
    }
  return ret;
}

namespace
{
vsize
sum (Page_breaking::Line_division const &d)
{
  vsize n = 0;
  for (vsize v : d)
    n += v;
  return n;
}
} // namespace

vsize
Page_breaking::min_system_count (vsize start, vsize end)
{
  return sum (system_count_bounds (chunk_list (start, end), true));
}

vsize
Page_breaking::max_system_count (vsize start, vsize end)
{
  return sum (system_count_bounds (chunk_list (start, end), false));
}

// Appends to current_configurations_ the divisions of SYSTEM_COUNT that extend the prefix CUR, in
// lexicographic order. CUR is restored before returning. MIN must have more entries than CUR.
void
Page_breaking::line_divisions_rec (vsize system_count, Line_division const &min,
                                   Line_division const &max, Line_division *cur)
{
  vsize const k = cur->size ();
  vsize others_min = 0;
  vsize others_max = 0;
  for (vsize i = k + 1; i < min.size (); i++)
    {
      others_min += min[i];
      others_max += max[i];
    }
  // The later chunks already need more than is left. Returning here also keeps the unsigned
  // subtraction below from wrapping.
  if (system_count < others_min)
    return;
  // Chunk k must take at least what the later chunks cannot hold and at most what they can spare.
  // For 5 systems with minima {1, 1} and maxima {3, 3}, the first chunk ranges from 5 - 3 = 2 to
  // min (3, 5 - 1) = 3, giving {2, 3} and {3, 2}. At the last chunk both sums are 0, so v can just
  // be the whole remainder.
  vsize const lowest = others_max > system_count
                         ? min[k]
                         : std::max (min[k], system_count - others_max);
  vsize const highest = std::min (max[k], system_count - others_min);
  for (vsize v = lowest; v <= highest; v++)
    {
      cur->push_back (v);
      if (k + 1 == min.size ())
        current_configurations_.push_back (*cur);
      else
        line_divisions_rec (system_count - v, min, max, cur);
      cur->pop_back ();
    }
}

// Counts the divisions without listing them, so that the caller can tell whether listing is
// affordable. Results above LIMIT are reported as LIMIT + 1, which also keeps the sums from
// growing without bound. For 5 systems in two chunks of 1 to 3 the last step adds ways[2] and
// ways[3], giving 2.
vsize
Page_breaking::count_divisions (vsize system_count, Line_division const &min,
                                Line_division const &max, vsize limit)
{
  // ways[s]: the prefixes that place s systems, saturated at LIMIT + 1.
  std::vector<vsize> ways (system_count + 1, 0);
  ways[0] = 1;
  for (vsize k = 0; k < min.size (); k++)
    {
      std::vector<vsize> next (system_count + 1, 0);
      for (vsize s = 0; s <= system_count; s++)
        if (ways[s])
          for (vsize v = min[k]; v <= max[k] && s + v <= system_count; v++)
            next[s + v] = std::min (limit + 1, next[s + v] + ways[s]);
      ways.swap (next);
    }
  return ways[system_count];
}

// Returns the demerits of the lines of chunk K when it is set in COUNT lines, remembered per pair.
// The reference points into chunk_terms_ and lasts until set_current_breakpoints clears it for
// another range.
std::vector<double> const &
Page_breaking::chunk_line_terms (vsize k, vsize count)
{
  auto const key = std::make_pair (k, count);
  auto const it = chunk_terms_.find (key);
  if (it != chunk_terms_.end ())
    return it->second;
  std::vector<double> terms;
  std::vector<Line_details> const lines = chunk_lines (k, count);
  bool const last_chunk = k + 2 == current_chunks_.size ();
  // A line without a permission symbol is merged into the next one by cache_line_details, and the
  // merged line keeps the force and penalty of its last member. Skipping such lines here gives the
  // same terms as summing over the merged lines. The very last line has no successor, so it counts
  // in any case.
  for (vsize i = 0; i < lines.size (); i++)
    if (scm_is_symbol (lines[i].page_permission_)
        || (last_chunk && i + 1 == lines.size ()))
      terms.push_back (lines[i].force_ * lines[i].force_ + lines[i].break_penalty_);
  return chunk_terms_[key] = terms;
}

namespace
{
// One prefix of a division in the search for the best divisions.
struct Division_prefix
{
  double demerits_;
  // Index into the layer of the preceding chunk; VPOS marks the empty prefix at the root.
  vsize parent_;
  // The number of systems given to the chunk this layer stands for.
  vsize count_;
  // Place of the prefix in lexicographic order within its chunk.
  vsize lex_ = 0;
};
} // namespace

// Line demerits add up chunk by chunk, so the best divisions of a count
// extend the best prefixes of the smaller counts.
std::vector<Page_breaking::Line_division>
Page_breaking::best_divisions (vsize system_count, Line_division const &min,
                               Line_division const &max, vsize how_many)
{
  // The search goes forward chunk by chunk. layers[k + 1] holds the prefixes that end with chunk
  // k, grouped by the number of systems placed so far, and the winners are read back through
  // parent_ at the end.
  vsize const chunks = min.size ();
  // rest_min[k], rest_max[k]: the bounds summed over chunks k and after.
  std::vector<vsize> rest_min (chunks + 1, 0), rest_max (chunks + 1, 0);
  for (vsize k = chunks; k-- > 0;)
    {
      rest_min[k] = rest_min[k + 1] + min[k];
      // Capping at system_count + 1 keeps the sum from growing without changing any outcome: a
      // remainder that large can always hold what is left.
      rest_max[k] = std::min (rest_max[k + 1] + max[k], system_count + 1);
    }
  std::vector<std::vector<Division_prefix>> layers (1);
  layers[0].push_back ({0.0, VPOS, 0, 0});
  // The prefixes of the current layer by systems placed.
  std::map<vsize, std::vector<vsize>> by_count;
  by_count[0] = {0};
  for (vsize k = 0; k < chunks; k++)
    {
      std::vector<Division_prefix> const &prev = layers.back ();
      std::map<vsize, std::vector<Division_prefix>> buckets;
      for (auto const &[s, members] : by_count)
        for (vsize v = min[k]; v <= max[k]; v++)
          {
            vsize const t = s + v;
            // t grows with v, so once the minimum of the later chunks no longer fits, larger
            // values of v cannot fit either. The test below is the opposite case: too few systems
            // are placed even with the later chunks full, so a larger v may still do.
            if (t > system_count || t + rest_min[k + 1] > system_count)
              break;
            if (t + rest_max[k + 1] < system_count)
              continue;
            std::vector<double> const &terms = chunk_line_terms (k, v);
            for (vsize m : members)
              {
                double d = prev[m].demerits_;
                // The terms are added one at a time instead of as a subtotal. Floating-point sums
                // depend on their order, and this one matches the line-by-line sum in
                // set_current_breakpoints, so both ways rank divisions alike.
                for (double term : terms)
                  d += term;
                buckets[t].push_back ({d, m, v});
              }
          }
      std::vector<Division_prefix> layer;
      std::map<vsize, std::vector<vsize>> next;
      for (auto &[t, cands] : buckets)
        {
          // Equal demerits are settled by lexicographic order, parent first and then this count.
          // That is the order line_divisions_rec lists divisions in, so ties fall as they do under
          // the stable sort of the full list.
          std::stable_sort (cands.begin (), cands.end (),
                            [&prev] (Division_prefix const &a,
                                     Division_prefix const &b) {
                              if (a.demerits_ != b.demerits_)
                                return a.demerits_ < b.demerits_;
                              if (prev[a.parent_].lex_ != prev[b.parent_].lex_)
                                return prev[a.parent_].lex_ < prev[b.parent_].lex_;
                              return a.count_ < b.count_;
                            });
          // Keeping how_many prefixes per count is enough: what follows depends on the count
          // alone, so a prefix with that many better rivals is beaten by each of them under the
          // same completion.
          cands.resize (std::min (cands.size (), how_many));
          for (Division_prefix const &c : cands)
            {
              next[t].push_back (layer.size ());
              layer.push_back (c);
            }
        }
      // Lexicographic places: by the parent's place, then by this count.
      std::vector<vsize> order (layer.size ());
      for (vsize i = 0; i < order.size (); i++)
        order[i] = i;
      // The places cover the whole layer and not one count at a time, because prefixes with
      // different totals can meet in one bucket at the next chunk.
      std::sort (order.begin (), order.end (), [&] (vsize a, vsize b) {
        vsize const pa = prev[layer[a].parent_].lex_;
        vsize const pb = prev[layer[b].parent_].lex_;
        if (pa != pb)
          return pa < pb;
        return layer[a].count_ < layer[b].count_;
      });
      for (vsize i = 0; i < order.size (); i++)
        layer[order[i]].lex_ = i;
      // Must stay after the last use of prev, which refers to an element of layers: growing the
      // vector may move its elements.
      layers.push_back (std::move (layer));
      by_count.swap (next);
    }

  std::vector<Line_division> ret;
  auto const found = by_count.find (system_count);
  // No combination within the bounds adds up to system_count, so the result is empty.
  if (found == by_count.end ())
    return ret;
  for (vsize m : found->second)
    {
      Line_division div (chunks);
      vsize at = m;
      // Walks from the last chunk to the first. The layer index is one higher than the chunk index
      // because layers[0] holds the root.
      for (vsize k = chunks; k-- > 0;)
        {
          div[k] = layers[k + 1][at].count_;
          at = layers[k + 1][at].parent_;
        }
      ret.push_back (div);
    }
  return ret;
}

// Selects the breaks from START to END and collects divisions of SYSTEM_COUNT over the chunks
// between them, keeping the best five when there are more. Empty bounds are computed here; bounds
// of the wrong length leave no configuration at all.
void
Page_breaking::set_current_breakpoints (vsize start, vsize end,
                                        vsize system_count,
                                        Line_division lower_bound,
                                        Line_division upper_bound)
{
  system_count_ = system_count;
  current_chunks_ = chunk_list (start, end);
  current_start_breakpoint_ = start;
  current_end_breakpoint_ = end;
  // The cache is known by configuration index alone. Without this, index 0 of the new list would
  // be answered with the lines of the old one.
  clear_line_details_cache ();
  // The terms depend on the range and a chunk's line count but not on system_count, so trying
  // several counts over one range reuses them.
  if (chunk_terms_range_ != std::make_pair (start, end))
    {
      chunk_terms_.clear ();
      chunk_terms_range_ = std::make_pair (start, end);
    }

  if (lower_bound.empty ())
    lower_bound = system_count_bounds (current_chunks_, true);
  if (upper_bound.empty ())
    upper_bound = system_count_bounds (current_chunks_, false);
  current_configurations_.clear ();
  vsize const chunks = current_chunks_.size () ? current_chunks_.size () - 1 : 0;
  if (lower_bound.size () != chunks || upper_bound.size () != chunks)
    return;

  vsize const keep = 5;
  // The limit is never below keep, so best_divisions is used just when there are more divisions
  // than would be kept anyway.
  vsize const limit = std::max (division_list_limit_, keep);
  if (count_divisions (system_count, lower_bound, upper_bound, limit) > limit)
    {
      current_configurations_
        = best_divisions (system_count, lower_bound, upper_bound, keep);
      return;
    }

  // Few enough divisions remain to list them all; the trimming below then ranks them by their
  // actual lines.
  Line_division work;
  if (chunks)
    line_divisions_rec (system_count, lower_bound, upper_bound, &work);

  if (current_configurations_.size () > keep)
    {
      std::vector<std::pair<double, vsize>> demerits;
      for (vsize i = 0; i < current_configurations_.size (); i++)
        {
          cache_line_details (i);
          double d = 0;
          for (Line_details const &l : cached_line_details_)
            d += l.force_ * l.force_ + l.break_penalty_;
          demerits.emplace_back (d, i);
        }
      // A stable sort leaves equal demerits in the lexicographic order in which they were listed.
      std::stable_sort (demerits.begin (), demerits.end (),
                        [] (auto const &a, auto const &b) {
                          return a.first < b.first;
                        });
      std::vector<Line_division> best;
      for (vsize i = 0; i < keep; i++)
        best.push_back (current_configurations_[demerits[i].second]);
      current_configurations_.swap (best);
      // After the swap the indices name other divisions, so the lines cached while ranking no
      // longer belong to theirs.
      clear_line_details_cache ();
    }
}

// Sets up the same state as set_current_breakpoints, but with a single configuration: the count
// each line breaker likes best for its chunk, or the forced count where there is one.
// system_count_ is therefore a result here and not an input.
void
Page_breaking::set_to_ideal_line_configuration (vsize start, vsize end)
{
  current_chunks_ = chunk_list (start, end);
  current_start_breakpoint_ = start;
  current_end_breakpoint_ = end;
  clear_line_details_cache ();

  Line_division div;
  for (vsize k = 0; k + 1 < current_chunks_.size (); k++)
    {
      vsize const sys = next_system (current_chunks_[k]);
      if (current_chunks_[k + 1].forced_line_count_)
        div.push_back (current_chunks_[k + 1].forced_line_count_);
      else if (sys < system_specs_.size () && system_specs_[sys].pscore_)
        {
          vsize s, e;
          line_breaker_args (sys, current_chunks_[k], current_chunks_[k + 1], &s,
                             &e);
          div.push_back (line_breaking_[sys].best_solution (s, e).size ());
        }
      else
        div.push_back (0);
    }
  system_count_ = sum (div);
  current_configurations_.clear ();
  current_configurations_.push_back (div);
}

// Yields the lines of chunk K. COUNT matters for scores alone: a title gives one line although its
// entry in the division is 0, so the list can be longer than the division's sum.
std::vector<Line_details>
Page_breaking::chunk_lines (vsize k, vsize count)
{
  vsize const sys = next_system (current_chunks_[k]);
  if (sys >= system_specs_.size ())
    return {};
  System_spec const &spec = system_specs_[sys];
  if (spec.pscore_)
    {
      vsize s, e;
      line_breaker_args (sys, current_chunks_[k], current_chunks_[k + 1], &s, &e);
      return line_breaking_[sys].line_details (s, e, count);
    }
  if (spec.prob_)
    return {Line_details (spec.prob_, book_ ? book_->paper_ : nullptr)};
  return {Line_details ()};
}

void
Page_breaking::clear_line_details_cache ()
{
  cached_configuration_index_ = VPOS;
  cached_line_details_.clear ();
  uncompressed_line_details_.clear ();
}

// Builds the lines of one configuration twice: uncompressed_line_details_ has them all, while
// cached_line_details_ joins those that must share a page. current_chunks_ and
// current_configurations_ must already be set.
void
Page_breaking::cache_line_details (vsize configuration_index)
{
  if (cached_configuration_index_ == configuration_index)
    return;
  cached_configuration_index_ = configuration_index;
  uncompressed_line_details_.clear ();
  Line_division const &div = current_configurations_[configuration_index];
  for (vsize k = 0; k + 1 < current_chunks_.size (); k++)
    {
      std::vector<Line_details> const details
        = chunk_lines (k, k < div.size () ? div[k] : 0);
      uncompressed_line_details_.insert (uncompressed_line_details_.end (),
                                         details.begin (), details.end ());
    }

  cached_line_details_.clear ();
  for (Line_details const &line : uncompressed_line_details_)
    {
      // A line whose permission is not a symbol allows no page break after it, so the next line is
      // joined to it. The page spacing can then treat each entry as something that may end a page.
      if (!cached_line_details_.empty ()
          && !scm_is_symbol (cached_line_details_.back ().page_permission_))
        {
          Line_details &prev = cached_line_details_.back ();
          // Starting from the later line gives the merged one its permission, penalties, force and
          // bottom padding, which is what matters at a break below it. What concerns its top edge
          // is then taken from prev.
          Line_details merged = line;
          double const padding = line.tight_spacing_ ? 0
                                 : line.title_       ? prev.title_padding_
                                                     : prev.padding_;
          merged.shape_ = prev.shape_.piggyback (line.shape_, padding);
          merged.refpoint_extent_[UP] = prev.refpoint_extent_[UP];
          merged.refpoint_extent_[DOWN]
            = line.refpoint_extent_[DOWN]
              + (merged.shape_.rest_[UP] - prev.shape_.rest_[UP]);
          // The two lines act as springs in series: their natural lengths add up, and so do their
          // inverse spring constants.
          merged.space_ = prev.space_ + line.space_;
          merged.inverse_hooke_ = prev.inverse_hooke_ + line.inverse_hooke_;
          // Keeps the number of real lines inside the merged one, which finalize_spacing_result
          // needs to turn merged lines back into systems.
          merged.compressed_lines_count_ = prev.compressed_lines_count_ + 1;
          merged.compressed_nontitle_lines_count_
            = prev.compressed_nontitle_lines_count_ + (line.title_ ? 0 : 1);
          // min_whitespace_at_top_of_page chooses its spacing by title_, so the first line of the
          // group has to decide it.
          merged.title_ = prev.title_;
          merged.footnote_heights_ = prev.footnote_heights_;
          merged.footnote_heights_.insert (merged.footnote_heights_.end (),
                                           line.footnote_heights_.begin (),
                                           line.footnote_heights_.end ());
          merged.in_note_heights_ = prev.in_note_heights_;
          merged.in_note_heights_.insert (merged.in_note_heights_.end (),
                                          line.in_note_heights_.begin (),
                                          line.in_note_heights_.end ());
          prev = merged;
        }
      else
        cached_line_details_.push_back (line);
    }
  calc_line_heights ();
}

// Stacks the cached lines as tightly as allowed and stores in tallness_ how much each one adds.
// Distances grow downwards; the start of a line and the rest of it are followed separately, so a
// tall start does not push away a neighbour that is low at that place.
void
Page_breaking::calc_line_heights ()
{
  double h = 0, hb = 0, hr = 0, ref = 0;
  for (vsize i = 0; i < cached_line_details_.size (); i++)
    {
      Line_details &cur = cached_line_details_[i];
      double r = std::max (hb + cur.shape_.begin_[UP], hr + cur.shape_.rest_[UP]);
      if (i > 0)
        {
          Line_details const &prev = cached_line_details_[i - 1];
          double const padding = cur.tight_spacing_ ? 0
                                 : cur.title_       ? prev.title_padding_
                                                    : prev.padding_;
          double const min_distance
            = cur.title_ ? prev.title_min_distance_ : prev.min_distance_;
          // The distance is the larger of touching outlines plus padding and the minimum distance
          // between reference points. With lines reaching 3 up and 1 down, the first has ref 3 and
          // bottom 4. With padding 1 the second needs 4 + 3 + 1 = 8; a minimum distance of 6, with
          // zero refpoint extents, asks for 3 + 6 = 9, so its bottom is 10 and its tallness 6.
          r = std::max (r + padding, ref - prev.refpoint_extent_[DOWN]
                                       + cur.refpoint_extent_[UP] + min_distance);
        }
      double const hb2 = r - cur.shape_.begin_[DOWN];
      double const hr2 = r - cur.shape_.rest_[DOWN];
      double const h2 = std::max (hb2, hr2);
      cur.tallness_ = h2 - h;
      h = h2;
      hb = hb2;
      hr = hr2;
      ref = r;
    }
}

// Applies a chosen division to the scores themselves. DIV needs one entry per chunk between START
// and END; if the sizes differ, an error is reported and each chunk falls back to the line
// breaker's own best solution.
void
Page_breaking::break_into_pieces (vsize start, vsize end,
                                  Line_division const &div)
{
  std::vector<Break_position> const chunks = chunk_list (start, end);
  bool const bad = div.size () + 1 != chunks.size ();
  if (bad)
    programming_error ("did not find a valid page breaking configuration");
  for (vsize k = 0; k + 1 < chunks.size (); k++)
    {
      vsize const sys = next_system (chunks[k]);
      if (sys >= system_specs_.size () || !system_specs_[sys].pscore_)
        continue;
      vsize s, e;
      line_breaker_args (sys, chunks[k], chunks[k + 1], &s, &e);
      std::vector<Column_x_positions> const pos
        = bad ? line_breaking_[sys].best_solution (s, e)
              : line_breaking_[sys].solve (s, e, div[k]);
      if (System *root = system_specs_[sys].pscore_->root_system ())
        root->break_into_pieces (pos);
    }
}

// Returns one flat list of broken systems and titles in book order. The scores must have been
// broken with break_into_pieces before this.
SCM
Page_breaking::systems ()
{
  SCM ret = SCM_EOL;
  for (System_spec const &spec : system_specs_)
    {
      if (spec.pscore_)
        {
          System *root = spec.pscore_->root_system ();
          if (!root)
            continue;
          root->do_break_substitution_and_fixup_refpoints ();
          ret = scm_cons (root->get_broken_system_grobs (), ret);
        }
      else if (spec.prob_)
        {
          // The title goes into the list before its protection is dropped, so it stays reachable
          // throughout.
          ret = scm_cons (scm_list_1 (spec.prob_->self_cell ()), ret);
          if (!titles_released_)
            scm_gc_unprotect_object (spec.prob_->self_cell ());
        }
    }
  // Keeps the destructor, or a second call, from releasing the same titles twice.
  titles_released_ = true;
  return scm_append (scm_reverse_x (ret, SCM_EOL));
}

// Reads the property from the title or the column at the break. The start of the book has neither,
// so it answers with the empty list.
SCM
Page_breaking::breakpoint_property (vsize breakpoint, char const *name)
{
  Break_position const &pos = breaks_[breakpoint];
  if (pos.system_spec_index_ == VPOS)
    return SCM_EOL;
  if (Prob *p = system_specs_[pos.system_spec_index_].prob_)
    return p->internal_get_property (scm_from_utf8_symbol (name));
  if (pos.break_column_)
    return pos.break_column_->internal_get_property (scm_from_utf8_symbol (name));
  return SCM_EOL;
}

// Refers to the range chosen last, so one of the two functions that set current_end_breakpoint_
// has to come first.
bool
Page_breaking::is_last () const
{
  return current_end_breakpoint_ == last_break_position ();
}

bool
Page_breaking::ends_score () const
{
  return breaks_[current_end_breakpoint_].score_ends_;
}

int64_t
Page_breaking::first_page_number () const
{
  int first = 1;
  if (book_ && book_->paper_)
    read_int32 (book_->paper_->c_variable ("first-page-number"), &first);
  return first;
}

// Page heights, whitespace and line counts.

SCM
Page_breaking::call_page_procedure (SCM proc, SCM args, SCM fallback)
{
  // After one failure the remaining calls return their fallback at once, so one broken procedure
  // is not run again for each page.
  if (failed_)
    return fallback;
  // A freshly made pair is identical to no value the procedure could return. Since scm_is_eq
  // compares identity, even a returned list (#f) is not taken for a failure.
  SCM const failure = scm_cons (SCM_BOOL_F, SCM_EOL);
  SCM const result = vo_protected_call (proc, args, "", failure);
  if (scm_is_eq (result, failure))
    {
      failed_ = true;
      return fallback;
    }
  return result;
}

double
Page_breaking::page_height (int64_t page_number, bool last)
{
  // The two caches are separate because the page is told whether it is the last, and its printable
  // height may depend on that. Negative page numbers are not cached but computed anew.
  std::map<int64_t, double> &cache
    = last ? last_page_height_cache_ : page_height_cache_;
  if (page_number >= 0)
    {
      auto const it = cache.find (page_number);
      if (it != cache.end ())
        return it->second;
    }
  SCM const page = make_page (page_number, last);
  // The height stays 0 if the page or its height cannot be had.
  double height = 0;
  if (!failed_)
    {
      SCM const h
        = call_page_procedure (printable_height_proc_, scm_list_1 (page),
                               SCM_BOOL_F);
      if (scm_is_real (h))
        height = scm_to_double (h);
      else if (!failed_)
        {
          non_fatal_error (_ ("calc-printable-height gave no number"));
          failed_ = true;
        }
    }
  if (page_number >= 0)
    cache[page_number] = height;
  return height;
}

Page_breaking::Edge_spacing
Page_breaking::read_edge_spacing (char const *name) const
{
  Output_def *paper = book_ ? book_->paper_ : nullptr;
  SCM const spec = paper ? paper->c_variable (name) : SCM_EOL;
  Edge_spacing ret;
  Page_layout_problem::read_spacing_spec (spec, &ret.min_distance_,
                                          vo_symbol2scm ("minimum-distance"));
  Page_layout_problem::read_spacing_spec (spec, &ret.padding_,
                                          vo_symbol2scm ("padding"));
  return ret;
}

// The room wanted between a line and the page edge, the line reaching
// REACH beyond its reference point towards that edge.
double
Page_breaking::Edge_spacing::whitespace (double reach) const
{
  // Takes the larger of the padding and what the minimum distance leaves beyond the line. With
  // padding 1 and minimum distance 10, a reach of 4 gives max (1, 6) = 6, and a reach of 12 gives
  // max (1, -2) = 1. Negative padding counts as 0.
  double ret = std::max (0.0, padding_);
  double const need = min_distance_ - reach;
  // An unbounded distance or reach would make the whitespace infinite, so in that case padding
  // alone decides.
  if (std::isfinite (need))
    ret = std::max (ret, need);
  return ret;
}

double
Page_breaking::min_whitespace_at_top_of_page (Line_details const &line) const
{
  Edge_spacing const &spec = line.title_ ? top_markup_spacing_ : top_system_spacing_;
  return spec.whitespace (std::max (line.shape_.begin_[UP], line.shape_.rest_[UP]));
}

// Extents below the reference point are negative, so the lower one is negated to get a reach: -3
// and -5 give 5. Unlike at the top, titles and systems share one spacing here.
double
Page_breaking::min_whitespace_at_bottom_of_page (Line_details const &line) const
{
  return last_bottom_spacing_.whitespace (
    -std::min (line.shape_.begin_[DOWN], line.shape_.rest_[DOWN]));
}

bool
Page_breaking::too_many_lines (int line_count) const
{
  return max_systems_per_page () >= 1 && line_count > max_systems_per_page ();
}

bool
Page_breaking::too_few_lines (int line_count) const
{
  return line_count < min_systems_per_page ();
}

// Charges 1e8 for each line outside the limits, so 6 lines with a maximum of 4 cost 2e8. That
// exceeds what one page's force can add in finalize_spacing_result at the default weight, 1e6 * 10
// = 1e7.
double
Page_breaking::line_count_penalty (int line_count) const
{
  if (too_many_lines (line_count))
    return (line_count - max_systems_per_page ()) * 1e8;
  if (too_few_lines (line_count))
    return (min_systems_per_page () - line_count) * 1e8;
  return 0;
}

// Codes the same tests as a status: 1 for too many lines, 2 for too few, 0 for a count within the
// limits.
int
Page_breaking::line_count_status (int line_count) const
{
  if (too_many_lines (line_count))
    return 1;
  if (too_few_lines (line_count))
    return 2;
  return 0;
}

double
Page_breaking::blank_page_penalty () const
{
  // The end of the book can also end a score, so the last-page case is tested first.
  char const *name = is_last ()        ? "blank-last-page-penalty"
                     : ends_score () ? "blank-after-score-page-penalty"
                                       : "blank-page-penalty";
  Break_position const &pos = breaks_[current_end_breakpoint_];
  Output_def *def = book_ ? book_->paper_ : nullptr;
  // A break in or after a score reads the penalty from that score's layout; after a title the
  // paper is used.
  if (pos.system_spec_index_ != VPOS
      && system_specs_[pos.system_spec_index_].pscore_)
    def = system_specs_[pos.system_spec_index_].pscore_->layout ();
  return def ? real_or (def->c_variable (name), 0) : 0;
}

// Pages.

SCM
Page_breaking::make_page (int64_t page_number, bool last)
{
  SCM const v = book_ && book_->paper_
                  ? book_->paper_->c_variable ("is-last-bookpart")
                  : SCM_UNDEFINED;
  // Just an explicit #f says that more parts follow, so an unset variable makes this the last one.
  bool const last_part = !scm_is_eq (v, SCM_BOOL_F);
  // scm_list_n reads its arguments up to the closing SCM_UNDEFINED, so that has to remain the last
  // one.
  SCM args = scm_list_n (book_->self_cell (), vo_symbol2scm ("page-number"),
                         scm_from_int64 (page_number),
                         vo_symbol2scm ("is-last-bookpart"),
                         scm_from_bool (last_part),
                         vo_symbol2scm ("is-bookpart-last-page"),
                         scm_from_bool (last), SCM_UNDEFINED);
  SCM page = call_page_procedure (make_page_proc_, args, SCM_BOOL_F);
  if (!failed_ && !unsmob<Prob> (page))
    {
      non_fatal_error (_ ("make-page gave no page"));
      failed_ = true;
    }
  return page;
}

SCM
Page_breaking::get_page_configuration (SCM systems, int64_t page_number,
                                       bool ragged, bool last)
{
  SCM const page = make_page (page_number, last);
  if (!scm_is_pair (systems))
    return SCM_EOL;
  Page_layout_problem layout (book_, page, systems);
  return layout.solution (ragged);
}

// Builds the page object from systems that are already laid out: System grobs are replaced by
// their paper systems, other lines are passed on as they are, and the footnotes go into the
// footer.
SCM
Page_breaking::draw_page (SCM systems, SCM configuration, int64_t page_number,
                          bool last)
{
  SCM lines = SCM_EOL;
  for (SCM s = systems; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM line = scm_car (s);
      if (System *sys = dynamic_cast<System *> (unsmob<Grob> (line)))
        {
          line = sys->get_paper_system ();
          // In-notes are drawn beside their line by the page.
          Stencil *in_note = unsmob<Stencil> (get_property (sys, "in-note-stencil"));
          if (Prob *ps = unsmob<Prob> (line))
            if (in_note && !in_note->is_empty ())
              {
                set_property (ps, "in-note-stencil", in_note->smobbed_copy ());
                set_property (ps, "in-note-direction",
                              get_property (sys, "in-note-direction"));
                set_property (ps, "in-note-padding",
                              get_property (sys, "in-note-padding"));
              }
        }
      lines = scm_cons (line, lines);
    }
  lines = scm_reverse_x (lines, SCM_EOL);

  SCM const page = make_page (page_number, last);
  Prob *p = unsmob<Prob> (page);
  // After a failed page procedure there is nothing to set properties on, so the value is handed
  // back as it came.
  if (!p)
    return page;
  set_property (p, "lines", lines);
  set_property (p, "configuration", configuration);
  Stencil foot;
  if (Stencil *f = unsmob<Stencil> (get_property (p, "foot-stencil")))
    foot = *f;
  // The footnotes are collected from the original systems and not from lines, where the grobs have
  // been replaced by paper systems.
  foot = Page_layout_problem::add_footnotes_to_footer (
    Page_layout_problem::get_footnotes_from_lines (systems), foot, book_);
  set_property (p, "foot-stencil", foot.smobbed_copy ());
  return page;
}

// Works in two passes. The first goes forward, since footnote numbers and the force for a ragged
// last page depend on earlier pages; the second draws from the last page back and conses, which
// leaves the result in page order.
SCM
Page_breaking::make_pages (std::vector<vsize> const &lines_per_page, SCM systems)
{
  if (!scm_is_pair (systems))
    return SCM_EOL;
  int64_t const first = first_page_number ();
  Output_def *paper = book_->paper_;
  Output_def *top = book_->top_paper ();
  bool const reset = top && scm_is_eq (top->c_variable ("reset-footnotes-on-new-page"),
                                       SCM_BOOL_T);
  SCM label_table = top ? top->c_variable ("label-page-table") : SCM_EOL;
  // scm_ilength is negative for anything but a proper list, so an unset or unusable table starts
  // out empty.
  if (scm_ilength (label_table) < 0)
    label_table = SCM_EOL;
  vsize footnote_offset = 0;
  double last_force = 0;

  SCM recorded = SCM_EOL;
  SCM remaining = systems;
  for (vsize i = 0; i < lines_per_page.size (); i++)
    {
      int64_t const n = first + static_cast<int64_t> (i);
      bool const last = i + 1 == lines_per_page.size ();
      bool const rag = ragged_ || (last && ragged_last_);

      SCM lines = SCM_EOL;
      SCM const page_start = remaining;
      int rank = 0;
      for (vsize k = 0; k < lines_per_page[i] && scm_is_pair (remaining); k++)
        {
          SCM line = scm_car (remaining);
          if (System *sys = dynamic_cast<System *> (unsmob<Grob> (line)))
            {
              // The rank counts System grobs alone, starting at 0 on each page; titles between
              // them do not advance it.
              set_property (sys, "rank-on-page", scm_from_int (rank++));
              set_property (sys, "page-number", scm_from_int64 (n));
            }
          lines = scm_cons (line, lines);
          remaining = scm_cdr (remaining);
        }
      lines = scm_reverse_x (lines, SCM_EOL);

      vsize const footnote_count = Page_layout_problem::get_footnote_count (lines);
      // The offset is the number of footnotes on earlier pages: with 3 on the first page and 2 on
      // the second, the third starts at 5. With reset-footnotes-on-new-page each page starts at 0.
      Page_layout_problem::add_footnotes_to_lines (
        lines, reset ? 0 : footnote_offset, book_);
      SCM const page = make_page (n, last);
      Page_layout_problem layout (book_, page, lines);
      SCM configuration = SCM_EOL;
      if (scm_is_pair (page_start))
        configuration = (!rag || ragged_) ? layout.solution (rag)
                                          : layout.fixed_force_solution (last_force);
      // A compressed page does not update last_force, so its tightness is not carried over to a
      // ragged last page. The page number is clamped because the message formats an int.
      if ((ragged_ && layout.force () < 0) || std::isinf (layout.force ()))
        warning (_f ("page %d has been compressed",
                     static_cast<int> (std::clamp<int64_t> (n, INT_MIN, INT_MAX))));
      else
        last_force = layout.force ();
      recorded = scm_cons (scm_cons (lines, configuration), recorded);
      footnote_offset += footnote_count;
    }

  SCM result = SCM_EOL;
  int64_t n = first + static_cast<int64_t> (lines_per_page.size ()) - 1;
  bool final_page = true;
  // recorded has the newest page first, so n counts down from the last page number and final_page
  // is true for the first round alone.
  for (SCM r = recorded; scm_is_pair (r); r = scm_cdr (r), n--)
    {
      SCM lines = scm_caar (r);
      SCM const page = draw_page (lines, scm_cdar (r), n, final_page);
      final_page = false;
      for (SCM l = lines; scm_is_pair (l); l = scm_cdr (l))
        {
          SCM labels = SCM_EOL;
          if (Grob *g = unsmob<Grob> (scm_car (l)))
            labels = get_property (g, "labels");
          else if (Prob *p = unsmob<Prob> (scm_car (l)))
            labels = get_property (p, "labels");
          // Enters a pair of label and page number for each label on a line, so that references
          // can be resolved to pages.
          for (SCM x = labels; scm_is_pair (x); x = scm_cdr (x))
            label_table = scm_cons (scm_cons (scm_car (x), scm_from_int64 (n)),
                                    label_table);
        }
      result = scm_cons (page, result);
    }
  if (top)
    top->set_variable (vo_symbol2scm ("label-page-table"),
                       scm_reverse_x (label_table, SCM_EOL));
  (void) paper;
  return result;
}

// Spacing systems on pages.

Page_spacing_result
Page_breaking::pack_systems_on_least_pages (vsize configuration,
                                            int64_t first_page_num)
{
  // Packs greedily: each page takes lines until the next one does not fit or a break is forced.
  // Counts are in merged lines until finalize_spacing_result converts them.
  Page_spacing_result res;
  cache_line_details (configuration);
  std::vector<Line_details> const &lines = cached_line_details_;
  if (lines.empty ())
    return finalize_spacing_result (configuration, res);

  vsize page_first_line = 0;
  Page_spacing cur (page_height (first_page_num, false), this);
  for (vsize i = 0; i < lines.size (); i++)
    {
      double const prev_force = cur.force_;
      cur.append_system (lines[i]);
      // An infinite force means that the lines no longer fit. The test on page_first_line gives a
      // page at least one line, so a line taller than the page still gets placed and the loop
      // moves on.
      if (i > page_first_line
          && (std::isinf (cur.force_) || is_force (lines[i - 1].page_permission_)))
        {
          res.systems_per_page_.push_back (i - page_first_line);
          // cur already contains line i, so the finished page is recorded with the force it had
          // before that line. The line is then added again to the cleared page, sized for its own
          // number: with first page 1 and one page finished, that is page 2.
          res.force_.push_back (prev_force);
          res.penalty_ += lines[i - 1].page_penalty_;
          page_first_line = i;
          cur.clear ();
          cur.resize (page_height (
            first_page_num + static_cast<int64_t> (res.systems_per_page_.size ()),
            false));
          cur.append_system (lines[i]);
        }
      if (i + 1 == lines.size ())
        {
          int64_t const pages = static_cast<int64_t> (res.systems_per_page_.size ());
          // Whether a page is the last is known just at the last line, so its height is corrected
          // here. If the lines no longer fit, the last one moves to a further page by itself.
          cur.resize (page_height (first_page_num + pages, true));
          if (i > page_first_line && std::isinf (cur.force_))
            {
              res.systems_per_page_.push_back (i - page_first_line);
              res.force_.push_back (prev_force);
              Page_spacing alone (page_height (first_page_num + pages + 1, true),
                                  this);
              alone.append_system (lines[i]);
              res.systems_per_page_.push_back (1);
              res.force_.push_back (alone.force_);
              res.penalty_ += lines[i - 1].page_penalty_ + lines[i].page_penalty_;
            }
          else
            {
              res.systems_per_page_.push_back (i - page_first_line + 1);
              res.force_.push_back (cur.force_);
              res.penalty_ += lines[i].page_penalty_;
            }
        }
    }
  return finalize_spacing_result (configuration, res);
}

// Completes a spacing result: converts its page counts from merged lines to real systems and
// computes demerits from line forces, break penalties and page forces. An empty result is returned
// as it is.
Page_spacing_result
Page_breaking::finalize_spacing_result (vsize configuration,
                                        Page_spacing_result res)
{
  if (res.systems_per_page_.empty ())
    return res;
  cache_line_details (configuration);

  vsize j = 0;
  for (vsize &count : res.systems_per_page_)
    {
      // Each merged line adds the extra lines it contains. If the cached lines stand for 1, 3 and
      // 1 real ones, page counts of 2 and 1 become 2 + 2 = 4 and 1.
      vsize real = count;
      for (vsize k = j; k < j + count && k < cached_line_details_.size (); k++)
        real += static_cast<vsize> (cached_line_details_[k].compressed_lines_count_ - 1);
      // j moves on by the old count, which is in merged lines, so this has to come before count is
      // overwritten.
      j += count;
      count = real;
    }

  double line_force = 0;
  double line_penalty = 0;
  for (Line_details const &l : uncompressed_line_details_)
    {
      line_force += l.force_ * l.force_;
      line_penalty += l.break_penalty_;
    }
  Output_def *paper = book_ ? book_->paper_ : nullptr;
  double const weighting
    = paper ? real_or (paper->c_variable ("page-spacing-weight"), 10) : 10;
  vsize const count = res.force_.size ();
  // Ragged pages are not stretched to fit, so just the final page's force is counted then. If
  // ragged-last-bottom applies as well, begin equals end and no page force is added. res.force_
  // needs at least one entry, or count - 1 would wrap.
  vsize const begin = ragged_ ? count - 1 : 0;
  vsize const end = (is_last () && ragged_last_) ? count - 1 : count;
  double page_force = 0;
  // Squared forces are capped at 1e6, so an overfull page with infinite force still gives finite
  // demerits that can be compared with others.
  for (vsize i = begin; i < end; i++)
    page_force += std::min (res.force_[i] * res.force_[i], 1e6);
  res.demerits_ = line_force + line_penalty + page_force * weighting;
  return res;
}
