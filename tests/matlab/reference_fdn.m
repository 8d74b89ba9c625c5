function [Y, ysum] = reference_fdn(x, m, b, a, A, lengths)
%REFERENCE_FDN  The feedback delay network quorvane runs, as plain loops.
%   [Y, ysum] = reference_fdn(x, m, b, a, A) takes quorvane's arguments and
%   returns what quorvane must return, bit for bit. It is slow on purpose:
%   every value is a scalar, every sum starts at +0 and adds one product at
%   a time in increasing index, so each rounding step is the one the module
%   must take. Matrix products are avoided because a BLAS may reorder them.
%
%   [Y, ysum] = reference_fdn(x, m, bs, as, As, lengths) is the signal
%   rendered in blocks whose coefficients change: block k holds the next
%   lengths(k) samples (the lengths add up to x's rows) and runs with
%   bs{k}, as{k} and As{k} from its first sample on. quorvane_stream,
%   called block by block with the state carried, must return the blocks
%   of Y and ysum, bit for bit.
if nargin < 6
  lengths = size(x, 1);
  b = {b};
  a = {a};
  A = {A};
end

% L is m's length: its row count, or its column count when m is a row.
if size(m, 1) == 1
  L = size(m, 2);
else
  L = size(m, 1);
end
d = zeros(1, L);
for j = 1:L
  d(j) = fix(m(j));            % truncation toward zero
end
N = size(x, 1);
Nb = size(b{1}, 2);
Na = size(a{1}, 2);
% The block each sample belongs to.
block = zeros(1, N);
n = 0;
for k = 1:numel(lengths)
  for r = 1:lengths(k)
    n = n + 1;
    block(n) = k;
  end
end
assert(n == N, 'reference_fdn: the block lengths add up to %d, not %d', n, N);

D = 0;
for j = 1:L
  D = max(D, d(j));
end
P = max(Nb, Na) + D;           % lead-in of zeros before sample 1
T = N + P;

% s: what enters each line; y: each line's filter output. Row P + n holds
% sample n; rows 1 .. P are the silent lead-in.
s = zeros(T, L);
y = zeros(T, L);
for j = 1:L
  for n = 1:N
    s(P + n, j) = real(x(n, j));
  end
end

for i = P + 1:T
  bi = b{block(i - P)};
  ai = a{block(i - P)};
  Ai = A{block(i - P)};
  % Every line filters first ...
  for j = 1:L
    num = 0;
    for k = 1:Nb
      num = num + bi(j, k) * s(i - d(j) - (k - 1), j);
    end
    rec = 0;
    for k = 2:Na
      rec = rec + ai(j, k) * y(i - (k - 1), j);
    end
    y(i, j) = (num - rec) / ai(j, 1);
  end
  % ... then every line takes the feedback of this sample.
  for j = 1:L
    fb = 0;
    for k = 1:L
      fb = fb + Ai(j, k) * y(i, k);
    end
    s(i, j) = fb + s(i, j);
  end
end

Y = zeros(N, L);
ysum = zeros(N, 1);
for n = 1:N
  for j = 1:L
    ysum(n) = ysum(n) + y(P + n, j);
    Y(n, j) = y(P + n, j);
  end
end
end
