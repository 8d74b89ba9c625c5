function assert_same_bits(actual, expected, what)
%ASSERT_SAME_BITS  Fail unless two double arrays are equal bit for bit.
%   Signed zeros must match; a NaN matches any NaN, since only whether a
%   value is NaN is fixed, not its sign or payload.
if nargin < 3
  what = 'result';
end
assert(isa(actual, 'double') && isreal(actual), ...
       '%s: expected a real double array, got %s', what, class(actual));
assert(isequal(size(actual), size(expected)), ...
       '%s: size %s, expected %s', what, mat2str(size(actual)), ...
       mat2str(size(expected)));
nan_actual = isnan(actual(:));
nan_expected = isnan(expected(:));
bits_actual = typecast(actual(:), 'uint64');
bits_expected = typecast(expected(:), 'uint64');
differs = (nan_actual ~= nan_expected) | ...
          (~nan_expected & bits_actual ~= bits_expected);
if any(differs)
  k = find(differs, 1);
  [r, c] = ind2sub(size(expected), k);
  error('%s: %d element(s) differ, first at (%d,%d): %s, expected %s', ...
        what, nnz(differs), r, c, num2str(actual(k), 17), ...
        num2str(expected(k), 17));
end
end
