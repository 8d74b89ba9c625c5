% Tests of quorvane_stream as MATLAB code calls it: blocks against one
% plain loop over the whole signal, tails, coefficients that change
% between blocks, the state as a value, and every refusal.
%   MATLAB:  runtests('quorvane_stream_test')
%   Octave:  run_suite('quorvane_stream_test.m', '<folder>/quorvane_stream.<ext>')
% with the modules to test (quorvane_stream and quorvane beside it) and
% this folder on the path. Results are compared bit for bit with
% reference_fdn, a plain loop in this folder; messages are compared
% exactly.

% Shared setup: the three-line network of quorvane's tests (delays 1, 3
% and 0, first-order filters), and the state messages.
x3 = [1 0 -2; 0 0.5 0; 0 0 0; 0.25 0 1; 0 0 0; 0 -1 0; 0 0 0; 0 0 0];
m3 = [1; 3; 0];
b3 = [1 0.5; 0.25 -0.5; 2 0];
a3 = [1 -0.25; 2 0.5; -1 0];
A3 = [0.5 -0.5 0.25; 0.5 0.5 0; -0.25 0 0.5];
not_a_state = 'State must be a real double column vector returned by quorvane_stream.';
damaged = 'State is damaged or was not made by quorvane_stream.';
other_network = 'State belongs to a network of other delays, filter lengths or number of lines.';

%% Octave and MATLAB call the compiled module, not the help file
assert(exist('quorvane_stream') == 3, 'quorvane_stream is not a compiled function on the path'); %#ok<EXIST>
[folder, ~, ext] = fileparts(which('quorvane_stream'));
[quorvane_folder, ~, quorvane_ext] = fileparts(which('quorvane'));
assert(strcmp(folder, quorvane_folder) && strcmp(ext, quorvane_ext), ...
       'quorvane_stream (%s) and quorvane (%s) are not of one build', ...
       which('quorvane_stream'), which('quorvane'));
[Y, ysum] = quorvane_stream(x3, m3, b3, a3, A3);
[Yr, ysumr] = reference_fdn(x3, m3, b3, a3, A3);
assert_same_bits(Y, Yr, 'Y');
assert_same_bits(ysum, ysumr, 'ysum');

%% help quorvane_stream shows the call form, the state, blocks, the tail and every message
text = evalc('help quorvane_stream');
expected = {'[Y, ysum, state] = quorvane_stream(x, m, b, a, A, state)', ...
            'L x (max(m) + max(Nb, Na))', '8 + L + sum over lines', ...
            'save and load', 'parallel workers', 'tail', 'may change', ...
            'Too many inputs arguments.', 'At least 5 inputs required.', ...
            'Too many output arguments.', 'Input parameter no. 2 must be real.', ...
            'Input signal must have length(m) channels.', ...
            'Absorption filter coefficient matrices must have length(m) rows.', ...
            'Absorption filter coefficient matrices must be real.', ...
            'Feedbackmatrix must be of size length(m) x length(m).', ...
            'Feedbackmatrix must be real.', ...
            'Input parameter no. K must be a full double matrix.', ...
            'Input parameter no. 2 has rows but no columns.', ...
            'Delays must be finite, at least 0 and below 2^31 samples.', ...
            'Absorption filter denominator must have at least one column.', ...
            'Input dimensions must be below 2^31.', ...
            'Signal length, filter lengths and delays are too large.', ...
            not_a_state, damaged, other_network, 'quorvane_stream.mexmaca64', 'Example'};
for k = 1:numel(expected)
  assert(~isempty(strfind(text, expected{k})), ...
         'help quorvane_stream does not show "%s"', expected{k});
end

%% Blocks of any lengths give one whole render's bits
% Each network in turn, cut into blocks of each split: blocks of 0 and 1
% samples, blocks shorter than the shortest delay and longer than the
% longest, delays of N or more, delay 0, Na = 1, Nb = 0; the wide
% networks reach the block kernels and, with a few short lines among long
% ones, the mixed kernel. Each row: name, L, N, Nb, Na, delays (a vector,
% or the largest delay for random ones), splits (a cell of length lists;
% 'random' for seeded random splits).
nets = {
  'three lines',        3,    8, 2, 2, [1 3 0],   {[8], [0 8 0], ones(1, 8), [3 0 5], [1 2 0 0 5]}
  'delay 0 alone',      1,   12, 2, 3, 0,         {ones(1, 12), [5 7]}
  'Na = 1',             2,   20, 3, 1, [4 7],     {[2 2 2 14], 'random'}
  'Nb = 0',             2,   10, 0, 2, [2 5],     {[3 7], ones(1, 10)}
  'delays above N',     2,   30, 2, 2, [45 70],   {[7 7 7 9], [0 30], 'random'}
  'one line, long',     1,  200, 2, 2, 150,       {'random', [199 1]}
  'sixteen lines',     16,  300, 2, 2, 40,        {[1 299], [40 60 200], 'random'}
  'short among long',  26,  250, 2, 2, [0 1 2 100 * ones(1, 23) + (1:23)], {[17 233], 'random'}
};
rand('seed', 11); %#ok<RAND>
for c = 1:size(nets, 1)
  [name, L, N, Nb, Na, delays, splits] = nets{c, :};
  x = 2 * rand(N, L) - 1;
  if numel(delays) == L
    m = delays + 0.5 * rand(1, L);
  else
    m = floor(rand(1, L) * (delays + 1)) + 0.5 * rand(1, L);
  end
  b = 2 * rand(L, Nb) - 1;
  a = [1 + rand(L, 1), 0.4 * rand(L, Na - 1) - 0.2];
  A = (2 * rand(L) - 1) / L;
  [Yr, ysumr] = reference_fdn(x, m, b, a, A);
  for s = 1:numel(splits)
    lengths = splits{s};
    if ischar(lengths)
      lengths = diff([0, sort(floor(rand(1, 6) * (N + 1))), N]);
    end
    what = sprintf('%s, blocks %s', name, mat2str(lengths));
    [Y, ysum] = stream_blocks(x, m, b, a, A, lengths);
    assert_same_bits(Y, Yr, [what, ': Y']);
    assert_same_bits(ysum, ysumr, [what, ': ysum']);
  end
end

%% Zeros after the input continue the network: the tail quorvane leaves out
% The input, then blocks of zeros, against one render of the padded
% signal; the impulse of a delay longer than the input block comes out
% only in the tail.
x = [1 0; 0 0.5; -0.25 0];
m = [2 9];
b = [1 0.5; 0.5 0];
a = [1 -0.5; 1 0.25];
A = [0.5 0.5; -0.5 0.5];
[Y, ~, state] = quorvane_stream(x, m, b, a, A);
[tail1, tailsum1, state] = quorvane_stream(zeros(5, 2), m, b, a, A, state);
[tail2, tailsum2] = quorvane_stream(zeros(20, 2), m, b, a, A, state);
[Yr, ysumr] = reference_fdn([x; zeros(25, 2)], m, b, a, A);
assert_same_bits([Y; tail1; tail2], Yr, 'Y and its tail');
assert_same_bits([tailsum1; tailsum2], ysumr(4:end), 'ysum of the tail');
assert(any(tail2(:, 2) ~= 0), 'the long line gave nothing in the tail');

%% Coefficients switched between blocks apply from the block's first sample
% Each block gets b, a and A of its own, the filters' recursion and the
% lines' contents carried across every switch; against the plain loop
% with the same switches. Delays above the block length make each block
% read the history of the ones before.
rand('seed', 5); %#ok<RAND>
L = 4;
m = [0 3 17 40];
lengths = [10 1 0 25 14];
x = 2 * rand(sum(lengths), L) - 1;
bs = cell(1, numel(lengths));
as = bs;
As = bs;
for k = 1:numel(lengths)
  bs{k} = 2 * rand(L, 3) - 1;
  as{k} = [1 + rand(L, 1), 0.4 * rand(L, 2) - 0.2];
  As{k} = (2 * rand(L) - 1) / L;
end
[Yr, ysumr] = reference_fdn(x, m, bs, as, As, lengths);
[Y, ysum] = stream_blocks(x, m, bs, as, As, lengths);
assert_same_bits(Y, Yr, 'switched Y');
assert_same_bits(ysum, ysumr, 'switched ysum');
[Yfixed] = reference_fdn(x, m, bs{1}, as{1}, As{1});
assert(~isequal(Y(11:end, :), Yfixed(11:end, :)), 'the switches changed nothing');

%% The state: a real double column of the documented length, or silence when missing or empty
% Each row: L, Nb, Na, delays. Its length is 8 + L + sum(m(j) + Nb - 1,
% or 0 where Nb is 0) + L * (Na - 1).
shapes = {
  3, 2, 2, [1 3 0]
  1, 0, 3, 5
  2, 4, 1, [0 9]
  0, 1, 1, zeros(1, 0)
};
for c = 1:size(shapes, 1)
  [L, Nb, Na, m] = shapes{c, :};
  x = ones(4, L);
  b = ones(L, Nb);
  a = [2 * ones(L, 1), 0.25 * ones(L, Na - 1)];
  A = 0.5 * eye(L);
  [~, ~, state] = quorvane_stream(x, m, b, a, A);
  history = 0;
  if Nb > 0
    history = sum(m + Nb - 1);
  end
  S = 8 + L + history + L * (Na - 1);
  assert(isa(state, 'double') && isreal(state) && ~issparse(state) && ...
         isequal(size(state), [S, 1]), 'L %d, Nb %d, Na %d: state of %s %s, not %d x 1', ...
         L, Nb, Na, class(state), mat2str(size(state)), S);
  [Yr, ysumr] = reference_fdn([x; x], m, b, a, A);
  [Y, ysum] = quorvane_stream(x, m, b, a, A, state);
  assert_same_bits(Y, Yr(5:end, :), sprintf('shape %d: second block', c));
  assert_same_bits(ysum, ysumr(5:end), sprintf('shape %d: second block ysum', c));
end
% A missing state, [] and an empty column all mean silence.
[Yr, ysumr] = reference_fdn(x3, m3, b3, a3, A3);
for empty = {[], zeros(0, 1), zeros(0, 0)}
  [Y, ysum] = quorvane_stream(x3, m3, b3, a3, A3, empty{1});
  assert_same_bits(Y, Yr, 'Y from an empty state');
  assert_same_bits(ysum, ysumr, 'ysum from an empty state');
end
% With fewer outputs asked for, the call forms only those.
out = quorvane_outputs(1, {x3, m3, b3, a3, A3}, 'quorvane_stream');
assert_same_bits(out{1}, Yr, 'Y alone');
out = quorvane_outputs(0, {x3, m3, b3, a3, A3}, 'quorvane_stream');
assert_same_bits(out{1}, Yr, 'ans');

%% A saved and loaded state continues the render as the original does
% Every format the host saves doubles in exactly; the state's check value
% would refuse any that changed a bit.
[Y1, ~, state] = quorvane_stream(x3(1:3, :), m3, b3, a3, A3);
if exist('OCTAVE_VERSION', 'builtin')
  formats = {'-binary', '-text', '-mat7-binary', '-v6'};
else
  formats = {'-v7', '-v7.3', '-v6'};
end
[Yr, ysumr] = reference_fdn(x3, m3, b3, a3, A3);
file = [tempname(), '.state'];
for f = 1:numel(formats)
  saved = state; %#ok<NASGU>
  save(formats{f}, file, 'saved');
  loaded = load(file);
  delete(file);
  assert(isequal(size(loaded.saved), size(state)) && ...
         isequal(typecast(loaded.saved, 'uint64'), typecast(state, 'uint64')), ...
         'save %s changed the state', formats{f});
  [Y2, ysum2] = quorvane_stream(x3(4:end, :), m3, b3, a3, A3, loaded.saved);
  assert_same_bits([Y1; Y2], Yr, ['Y after save ', formats{f}]);
  assert_same_bits(ysum2, ysumr(4:end), ['ysum after save ', formats{f}]);
end

%% A state sent to a parallel worker continues there
% The first half is rendered in a worker process, which hands back its Y
% and state; the second half is rendered here from that state.
if exist('OCTAVE_VERSION', 'builtin')
  if ~exist('parcellfun', 'file')
    pkg('load', 'parallel');
  end
  first = @(x) nth_outputs(@quorvane_stream, [1 3], x, m3, b3, a3, A3);
  got = parcellfun(2, first, {x3(1:4, :), x3(1:2, :)}, 'UniformOutput', false, ...
                   'VerboseLevel', 0);
else
  got = cell(1, 2);
  halves = {x3(1:4, :), x3(1:2, :)};
  parfor k = 1:2
    got{k} = nth_outputs(@quorvane_stream, [1 3], halves{k}, m3, b3, a3, A3);
  end
end
[Yr, ysumr] = reference_fdn(x3, m3, b3, a3, A3);
for k = 1:2
  rows = size(got{k}{1}, 1);
  [Y, ysum] = quorvane_stream(x3(rows + 1:end, :), m3, b3, a3, A3, got{k}{2});
  assert_same_bits([got{k}{1}; Y], Yr, sprintf('Y continued after worker %d', k));
  assert_same_bits(ysum, ysumr(rows + 1:end), sprintf('ysum continued after worker %d', k));
end

%% Every refusal of a state, each with its message
% The state is checked after quorvane's checks on the five arguments; each
% row: what was done to a good state, the state, the message.
[~, ~, good] = quorvane_stream(x3, m3, b3, a3, A3);
flipped = good;
flipped(end) = typecast(bitxor(typecast(flipped(end), 'uint64'), uint64(1)), 'double');
[~, ~, two_lines] = quorvane_stream(x3(:, 1:2), m3(1:2), b3(1:2, :), a3(1:2, :), A3(1:2, 1:2));
[~, ~, other_delays] = quorvane_stream(x3, [1; 4; 0], b3, a3, A3);
[~, ~, other_Nb] = quorvane_stream(x3, m3, b3(:, 1), a3, A3);
[~, ~, other_Na] = quorvane_stream(x3, m3, b3, [a3, zeros(3, 1)], A3);
for field = 1:8
  changed{field} = good; %#ok<SAGROW>
  changed{field}(field) = changed{field}(field) + 1;
end
refusals = {
  'single',             single(good),              not_a_state
  'int32',              int32(good),               not_a_state
  'logical',            good ~= 0,                 not_a_state
  'cell',               {good},                    not_a_state
  'char',               'state',                   not_a_state
  'complex',            complex(good, 1),          not_a_state
  'sparse',             sparse(good),              not_a_state
  'a row',              good',                     not_a_state
  'a matrix',           [good, good],              not_a_state
  'truncated',          good(1:end - 1),           damaged
  'the header alone',   good(1:8),                 damaged
  'extended',           [good; 0],                 damaged
  'a bit flipped',      flipped,                   damaged
  'zeros',              zeros(size(good)),         damaged
  'NaN',                NaN(size(good)),           damaged
  'tag changed',        changed{1},                damaged
  'version changed',    changed{2},                damaged
  'header length',      changed{3},                damaged
  'L changed',          changed{4},                damaged
  'Nb changed',         changed{5},                damaged
  'Na changed',         changed{6},                damaged
  'length changed',     changed{7},                damaged
  'check value',        changed{8},                damaged
  'other delays',       other_delays,              other_network
  'other Nb',           other_Nb,                  other_network
  'other Na',           other_Na,                  other_network
  'other L',            two_lines,                 other_network
};
for r = 1:size(refusals, 1)
  try
    assert_quorvane_error(3, {x3, m3, b3, a3, A3, refusals{r, 2}}, refusals{r, 3}, ...
                          'quorvane_stream');
  catch err
    error('%s: %s', refusals{r, 1}, err.message);
  end
end
% The network's own checks come first: a bad x with a bad state is
% refused for x.
assert_quorvane_error(1, {x3(:, 1:2), m3, b3, a3, A3, 'state'}, ...
                      'Input signal must have length(m) channels.', 'quorvane_stream');

%% The counts and quorvane's messages, in quorvane's order
calls = {
  3, {x3, m3, b3, a3, A3, [], 1},             'Too many inputs arguments.'
  3, {x3, m3, b3, a3},                        'At least 5 inputs required.'
  4, {x3, m3 * 1i, b3, a3, A3},               'Too many output arguments.'
  3, {x3, m3 * 1i, b3, a3, A3, 'state'},      'Input parameter no. 2 must be real.'
  1, {x3, m3, b3(1:2, :), a3, A3 * 1i},       'Absorption filter coefficient matrices must have length(m) rows.'
  1, {x3, m3, b3 * 1i, a3, A3(1:2, :)},       'Absorption filter coefficient matrices must be real.'
  1, {x3, m3, b3, a3, A3(1:2, :) * 1i},       'Feedbackmatrix must be of size length(m) x length(m).'
  1, {x3, m3, b3, a3, A3 * 1i},               'Feedbackmatrix must be real.'
  1, {single(x3), m3, b3, a3, A3},            'Input parameter no. 1 must be a full double matrix.'
  1, {1, NaN, 1, 1, 0},                       'Delays must be finite, at least 0 and below 2^31 samples.'
  1, {1, 0, 1, zeros(1, 0), 0},               'Absorption filter denominator must have at least one column.'
};
for c = 1:size(calls, 1)
  assert_quorvane_error(calls{c, :}, 'quorvane_stream');
end
