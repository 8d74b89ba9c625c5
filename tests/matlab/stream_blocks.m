function [Y, ysum, state] = stream_blocks(x, m, b, a, A, lengths, state)
%STREAM_BLOCKS  Render x with quorvane_stream in blocks, carrying the state.
%   [Y, ysum, state] = stream_blocks(x, m, b, a, A, lengths) calls
%   quorvane_stream once per block, block k holding the next lengths(k)
%   rows of x (the lengths add up to x's rows), each call handed the
%   state the one before returned, and stacks the blocks' Y and ysum.
%   b, a and A are matrices, or cells of one per block: the coefficients
%   switched at each block's first sample, as reference_fdn takes them.
%   stream_blocks(..., lengths, state) starts from that state.
if nargin < 7
  state = [];
end
if ~iscell(b)
  b = repmat({b}, 1, numel(lengths));
  a = repmat({a}, 1, numel(lengths));
  A = repmat({A}, 1, numel(lengths));
end
assert(sum(lengths) == size(x, 1), 'stream_blocks: the lengths add up to %d, not %d', ...
       sum(lengths), size(x, 1));
Y = zeros(0, size(x, 2));
ysum = zeros(0, 1);
first = 1;
for k = 1:numel(lengths)
  rows = first:first + lengths(k) - 1;
  [Yk, ysumk, state] = quorvane_stream(x(rows, :), m, b{k}, a{k}, A{k}, state);
  assert(isequal(size(Yk), [lengths(k), size(x, 2)]) && isequal(size(ysumk), [lengths(k), 1]), ...
         'stream_blocks: block %d returned Y of %s and ysum of %s', k, ...
         mat2str(size(Yk)), mat2str(size(ysumk)));
  Y = [Y; Yk]; %#ok<AGROW>
  ysum = [ysum; ysumk]; %#ok<AGROW>
  first = first + lengths(k);
end
end
