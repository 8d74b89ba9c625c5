function failures = run_suite(suite_file, expected_module)
%RUN_SUITE  Run a script-based test file the way MATLAB's runtests does.
%   failures = run_suite(suite_file) runs the code before the file's first
%   %% section as shared setup, then each %% section as one test in a fresh
%   workspace that holds the setup's variables. A test passes when its
%   section runs without error. Prints one line per test and returns the
%   number of failed tests; Octave has no runtests for such files.
%
%   run_suite(suite_file, expected_module) first checks that the function
%   the file is named for (quorvane for .../quorvane.mex, quorvane_stream
%   for .../quorvane_stream.oct) resolves to the file expected_module, so
%   that a run meant for one build of the module cannot silently test
%   another.
failures = 0;
if nargin >= 2
  [~, name] = fileparts(expected_module);
  found = which(name);
  if ~strcmp(found, expected_module)
    fprintf('FAIL  %s resolves to "%s", expected "%s"\n', ...
            name, found, expected_module);
    failures = 1;
    return
  end
  fprintf('module: %s\n', found);
end

[setup, titles, sections] = split_sections(fileread(suite_file));
suite_clock = tic;
try
  shared = run_setup(setup);
catch err
  fprintf('FAIL  shared setup: %s\n', err.message);
  failures = 1;
  return
end
for t = 1:numel(sections)
  test_clock = tic;
  try
    run_section(shared, sections{t});
    fprintf('PASS  %s (%.2f s)\n', titles{t}, toc(test_clock));
  catch err
    failures = failures + 1;
    fprintf('FAIL  %s\n      %s\n', titles{t}, err.message);
  end
end
fprintf('%s: %d of %d tests passed in %.1f s\n', suite_file, ...
        numel(sections) - failures, numel(sections), toc(suite_clock));
end

function [setup, titles, sections] = split_sections(text)
lines = regexp(text, '\r?\n', 'split');
starts = find(~cellfun(@isempty, regexp(lines, '^\s*%%(\s|$)', 'once')));
if isempty(starts)
  error('run_suite: no %%%% sections in the test file');
end
setup = strjoin(lines(1:starts(1) - 1), sprintf('\n'));
ends = [starts(2:end) - 1, numel(lines)];
titles = cell(1, numel(starts));
sections = cell(1, numel(starts));
for t = 1:numel(starts)
  titles{t} = strtrim(regexprep(lines{starts(t)}, '^\s*%%', ''));
  % Blank lines keep the section's line numbers those of the file.
  body = lines;
  body([1:starts(t), ends(t) + 1:end]) = {''};
  sections{t} = strjoin(body, sprintf('\n'));
end
end

function shared__ = run_setup(code__)
eval(code__);
shared__ = struct();
names__ = who();
for k__ = 1:numel(names__)
  if isempty(regexp(names__{k__}, '__$', 'once'))
    shared__.(names__{k__}) = eval(names__{k__});
  end
end
end

function run_section(shared__, code__)
names__ = fieldnames(shared__);
for k__ = 1:numel(names__)
  eval([names__{k__} ' = shared__.(names__{k__});']);
end
eval(code__);
end
